// Tab visits the Inspector's lists, fields, buttons and boxes in the order they are created.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "InspectorFixture.h"
#include "inspector/EfAlphaOnly.h"

namespace {
// The empty subclass gives this test a suite name of its own while keeping the setup and teardown
// of InspectorTest.
class InspectorKeyboardFocus : public InspectorTest {};
}  // namespace

TEST_F(InspectorKeyboardFocus, TabFollowsTheOrderOfCreation) {
  // The list begins with the widget that tabCycle starts from. Constructing a widget earlier or
  // later in the Inspector changes the tab chain, so this list has to change with it.
  const QList<QWidget*> stops = {w->pbCreateDot,   w->lbMuscle,    w->lbTendon,
                                 w->lbFascia,      w->lbJoint,     w->lbNerve,
                                 w->lbArtery,      w->lbDuct,      w->lbSolidOrgan,
                                 w->lbCavityOrgan, w->lbBone,      w->lbVein,
                                 w->lbSpace,       w->efSearch,    w->pbSearchFilter,
                                 w->pbShowAll,     w->cbCommon1,   w->cbCommon2,
                                 w->cbCommon3,     w->PushButton1, w->pbCreateDotOldSpot,
                                 w->efDtxt,        w->pbDtxt};
  const QList<QWidget*> visited = TestSupport::tabCycle(w->pbCreateDot);
  // Length and order both count, so an extra or a skipped stop fails too.
  EXPECT_EQ(visited, stops) << TestSupport::names(visited).join(" ").toStdString();
}
