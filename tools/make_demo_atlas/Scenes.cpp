/*
 * Holds a fixed table of schematic anatomical pictures and finds one by its key. Four small
 * helpers turn rows of numbers into elements, a builder gathers those into keyed scenes, and two
 * accessors hand out constant references to the result. The table is made on the first call and
 * kept for the rest of the run, so later calls only read it. The key index stores positions in
 * that table and is filled from it, so the two agree as long as neither changes afterwards. A key
 * that is not found leads to the first scene.
 */
#include "Scenes.h"

#include <QHash>

namespace DemoScenes {
namespace {

// Makes a named element that stays in place and keeps its size through the series. The arguments
// after ry are positional: rot first, then t0 and t1, then the flag. A range therefore needs a rot
// before it, even when that is 0. The gallbladder's "0, .4f, .9f" means no turn and a range from
// .4 to .9; without the 0 it would still compile, but as a turn of .4 and a range from .9 to 1.
Element S(const char* n, Shape s, float x, float y, float rx, float ry, float rot = 0, float t0 = 0,
          float t1 = 1, bool m = false) {
  // Writes the same centre and radii into both the start and the end set. Any linear blend between
  // the sets then gives the same value back: with x .36 at both ends, halfway is .18 + .18 = .36.
  // The braces fill Element by position, fifteen values in the order of its fields, and the other
  // three helpers do likewise. Inserting or reordering a field in Element means changing all four
  // lists together.
  return {n, s, x, y, rx, ry, x, y, rx, ry, rot, t0, t1, m, kNamed};
}
// Makes a named element with separate start and end states, for structures that shift, grow or
// shrink along the series. Nothing is interpolated here; both sets are only recorded. The lateral
// meniscus goes from radii .035 by .012 to .01 by .01 with the range 0 to .35, while the medial
// one grows from .01 by .01 to .04 by .013 with the range .65 to 1. Between .35 and .65 neither
// range applies, which leaves the middle of the knee without a meniscus.
Element M(const char* n, Shape s, float x0, float y0, float rx0, float ry0, float x1, float y1,
          float rx1, float ry1, float rot = 0, float t0 = 0, float t1 = 1, bool m = false) {
  // Keeps the order of the arguments, so a row in the table reads like the fields of Element:
  // centre and radii of the start, then centre and radii of the end. It also accepts Shape::Tube,
  // provided the row follows the layout that T writes, with 0 in both ry places. The falx cerebri
  // row gives exactly what T would give for the points .5, .2 and .5, .58, width .004 and range .1
  // to .8.
  return {n, s, x0, y0, rx0, ry0, x1, y1, rx1, ry1, rot, t0, t1, m, kNamed};
}
// Makes a named tube from two points and a width at each. The points are the tube's ends, as the
// femur of bodyFront shows, running from y .55 down to .74, with the tibia following from .77 to
// .95. Both sets of an element are thus used up by the ends, and none is left to describe movement
// along the series. Unlike the other helpers it takes no rot: after the widths come t0 and t1
// directly, since the slant follows from the points.
Element T(const char* n, float x0, float y0, float x1, float y1, float w0, float w1 = -1,
          float t0 = 0, float t1 = 1, bool m = false) {
  // A negative w1 means the same width at both ends, which is why many rows pass -1 merely to
  // reach t0, t1 or the flag behind it. The sacro-iliac joint's ".006f, -1, 0, .4f, true" becomes
  // widths .006 and .006 with the range 0 to .4. The ulna of the elbow gives .06 and .05 and so
  // tapers. A w1 of 0 is not negative and is kept, ending the tube at width 0. The widths go where
  // the other shapes keep rx, and the ry places and rot are 0.
  return {n, Shape::Tube, x0, y0, w0, 0, x1, y1, w1 < 0 ? w0 : w1, 0, 0, t0, t1, m, kNamed};
}
Element C(int tissue, Shape s, float x0, float y0, float rx0, float ry0, float x1, float y1,
          float rx1, float ry1, float rot = 0, float t0 = 0, float t1 = 1, bool m = false) {
  // The name is null here, whereas S, M and T pass on the one they are given. Code that walks the
  // elements of a scene must therefore look at the tissue value, or test the name, before using
  // the name for a label or a comparison. The tissue takes the last place, where the named helpers
  // put kNamed; passing kNamed through this helper would mark an element as named that has no
  // name.
  return {nullptr, s, x0, y0, rx0, ry0, x1, y1, rx1, ry1, rot, t0, t1, m, tissue};
}
// Short names that keep the rows of the table narrow. Shape::Tube is written out where M or C
// needs it, because T is already a function in this scope and a constant of that name would not
// compile. A ring has a hollow that its own paint does not cover, so it suits walls with something
// inside: the skull around the brain, or a vertebra of radius .08 at .5, .65 around a spinal cord
// at .5, .66.
const Shape B = Shape::Blob, E = Shape::Ellipse, R = Shape::Ring;

// Builds the whole table from scratch at each call, so callers should go through scenes(), which
// keeps one copy. Centres and tube ends are fractions from 0 to 1, with x running to the right and
// y downwards: in bodyFront the brain lies at y .055 and the urinary bladder at .53. Radii count
// from the centre and may reach past the edge, as the knee's skin does with .5 + .52 = 1.02. A
// range is given in the same t as the scene's comment, 0 at its first end and 1 at its last.
QList<Scene> build() {
  // Each scene lists its unnamed outline first, and structures that lie inside others come after
  // them, such as the ventricles after the brain or the spinal cord after its vertebra. Keep to
  // that when adding rows, since a filled shape painted later covers what lies beneath it.
  // Elements with the last flag set all lie left of x .5 and have no counterpart of the same name
  // on the right, so do not enter the other side as a row of its own. Names may repeat within a
  // scene, as the five metacarpal bones do, so a name does not identify one element.
  QList<Scene> list;

  // Head, axial, from the vertex (t 0) to the skull base (t 1).
  list.append(
      {"headAxial",
       1.0,
       {
           C(kSkin, E, .5f, .5f, .30f, .36f, .5f, .52f, .42f, .47f),
           M("Skull", R, .5f, .5f, .28f, .34f, .5f, .52f, .40f, .45f),
           M("Brain", B, .5f, .5f, .25f, .31f, .5f, .52f, .36f, .41f),
           M("Superior sagittal sinus", E, .5f, .17f, .018f, .014f, .5f, .08f, .022f, .016f, 0, 0,
             .85f),
           M("Falx cerebri", Shape::Tube, .5f, .2f, .004f, 0, .5f, .58f, .004f, 0, 0, .1f, .8f),
           M("Lateral ventricle", B, .45f, .45f, .02f, .08f, .44f, .47f, .035f, .13f, 8, .3f, .8f,
             true),
           S("Cavum septi pellucidi", E, .5f, .42f, .012f, .03f, 0, .42f, .62f),
           S("Third ventricle", E, .5f, .55f, .008f, .05f, 0, .55f, .85f),
           M("Middle cerebral artery", E, .33f, .56f, .012f, .012f, .3f, .58f, .016f, .016f, 0, .7f,
             1, true),
           M("Temporalis", B, .265f, .55f, .02f, .1f, .12f, .56f, .045f, .16f, 0, .45f, 1, true),
           S("Frontal sinus", B, .5f, .1f, .07f, .03f, 0, .82f, 1),
       }});

  // Neck, axial, from the hyoid (t 0) to the thoracic inlet (t 1).
  list.append(
      {"neckAxial",
       1.25,
       {
           C(kSkin, E, .5f, .5f, .40f, .38f, .5f, .5f, .43f, .40f),
           S("Platysma", B, .5f, .22f, .28f, .05f, 0, 0, .7f),
           S("Trapezius", B, .32f, .8f, .16f, .06f, 20, 0, 1, true),
           S("Sternocleidomastoid", B, .24f, .4f, .09f, .045f, -35, 0, 1, true),
           S("Cervical vertebra", R, .5f, .65f, .08f, .08f),
           S("Spinal cord", E, .5f, .66f, .03f, .025f),
           S("Larynx", B, .5f, .3f, .09f, .08f, 0, 0, .4f),
           S("Trachea", R, .5f, .3f, .06f, .05f, 0, .35f, 1),
           S("Oesophagus", B, .5f, .45f, .04f, .025f, 0, .3f, 1),
           M("Thyroid gland", B, .41f, .32f, .04f, .05f, .39f, .33f, .07f, .09f, 15, .35f, 1, true),
           S("Common carotid artery", E, .35f, .44f, .025f, .025f, 0, 0, 1, true),
           S("Internal jugular vein", E, .29f, .45f, .035f, .028f, 0, 0, 1, true),
           S("Vagus nerve", E, .32f, .5f, .01f, .01f, 0, 0, 1, true),
           S("Vertebral artery", E, .42f, .64f, .011f, .011f, 0, 0, .8f, true),
           S("External jugular vein", E, .18f, .36f, .012f, .012f, 0, 0, 1, true),
       }});

  // Thorax, axial, from the aortic arch (t 0) to the diaphragm (t 1).
  list.append(
      {"thoraxAxial",
       1.3,
       {
           C(kSkin, E, .5f, .52f, .46f, .38f, .5f, .53f, .46f, .40f),
           M("Pectoralis major", B, .3f, .2f, .16f, .05f, .3f, .2f, .12f, .03f, 15, 0, .7f, true),
           S("Latissimus dorsi", B, .12f, .6f, .05f, .16f, -10, 0, 1, true),
           S("Rib", R, .09f, .45f, .02f, .03f, 0, 0, 1, true),
           M("Lung", B, .31f, .5f, .16f, .25f, .3f, .52f, .17f, .23f, 0, 0, 1, true),
           S("Sternum", R, .5f, .2f, .05f, .02f),
           S("Thymus", B, .5f, .28f, .06f, .04f, 0, 0, .25f),
           M("Aortic arch", B, .5f, .38f, .1f, .04f, .5f, .38f, .1f, .04f, -10, 0, .2f),
           S("Superior vena cava", E, .42f, .35f, .03f, .03f, 0, 0, .45f),
           S("Pulmonary trunk", E, .52f, .33f, .05f, .045f, 0, .2f, .45f),
           M("Heart", B, .55f, .42f, .1f, .09f, .56f, .45f, .16f, .14f, 0, .35f, 1),
           M("Right atrium", B, .45f, .45f, .05f, .05f, .44f, .47f, .06f, .06f, 0, .4f, .9f),
           M("Left ventricle", B, .6f, .46f, .05f, .05f, .62f, .5f, .08f, .07f, 0, .45f, 1),
           S("Aorta", E, .58f, .66f, .032f, .032f, 0, .15f, 1),
           S("Oesophagus", E, .52f, .62f, .022f, .02f, 0, 0, 1),
           S("Trachea", R, .5f, .5f, .045f, .04f, 0, 0, .25f),
           S("Main bronchus", R, .44f, .52f, .025f, .025f, 0, .25f, .4f, true),
           S("Azygos vein", E, .55f, .71f, .012f, .012f, 0, .1f, 1),
           S("Thoracic duct", E, .53f, .7f, .008f, .008f, 0, .1f, 1),
           S("Thoracic vertebra", R, .5f, .78f, .065f, .06f),
           S("Spinal cord", E, .5f, .8f, .02f, .018f),
           M("Liver", B, .33f, .6f, .02f, .02f, .33f, .6f, .15f, .12f, 0, .85f, 1),
       }});

  // Upper abdomen, axial, from the diaphragm (t 0) to the renal hila (t 1).
  list.append(
      {"abdomenAxial",
       1.3,
       {
           C(kSkin, E, .5f, .5f, .45f, .38f, .5f, .5f, .44f, .37f),
           S("Rectus abdominis", B, .44f, .15f, .06f, .025f, 0, 0, 1, true),
           S("External oblique", B, .12f, .42f, .025f, .14f, 15, 0, 1, true),
           M("Liver", B, .33f, .42f, .22f, .22f, .3f, .44f, .16f, .16f),
           M("Stomach", B, .66f, .36f, .13f, .1f, .63f, .38f, .1f, .08f, 20, 0, .85f),
           M("Spleen", B, .82f, .5f, .06f, .12f, .83f, .52f, .04f, .07f, 10, 0, .8f),
           S("Gallbladder", B, .36f, .5f, .04f, .03f, 0, .4f, .9f),
           S("Hepatic portal vein", E, .45f, .5f, .025f, .02f, 0, .3f, .8f),
           M("Pancreas", B, .57f, .52f, .13f, .03f, .55f, .55f, .12f, .035f, -12, .35f, 1),
           S("Suprarenal gland", B, .36f, .6f, .02f, .035f, 20, .15f, .45f, true),
           M("Kidney", B, .33f, .63f, .04f, .06f, .33f, .63f, .065f, .09f, 20, .35f, 1, true),
           S("Inferior vena cava", E, .45f, .62f, .035f, .028f),
           S("Aorta", E, .54f, .64f, .03f, .03f),
           S("Coeliac trunk", E, .54f, .58f, .012f, .012f, 0, .35f, .45f),
           S("Superior mesenteric artery", E, .54f, .57f, .01f, .01f, 0, .5f, 1),
           S("Psoas major", B, .41f, .73f, .035f, .035f, 0, .55f, 1, true),
           S("Lumbar vertebra", R, .5f, .74f, .07f, .06f),
           S("Spinal cord", E, .5f, .77f, .018f, .016f, 0, 0, .6f),
           S("Thoracolumbar fascia", B, .5f, .83f, .18f, .012f),
       }});

  // Pelvis, axial, from the iliac crests (t 0) to the hip joints (t 1).
  list.append(
      {"pelvisAxial",
       1.35,
       {
           C(kSkin, E, .5f, .5f, .46f, .36f, .5f, .52f, .46f, .38f),
           M("Gluteus maximus", B, .25f, .78f, .15f, .07f, .25f, .76f, .17f, .11f, -20, 0, 1, true),
           S("Gluteus medius", B, .16f, .5f, .05f, .12f, 0, 0, .7f, true),
           M("Hip bone", R, .22f, .5f, .05f, .14f, .22f, .5f, .08f, .1f, 0, 0, 1, true),
           S("Femur", R, .18f, .52f, .06f, .06f, 0, .7f, 1, true),
           S("Psoas major", B, .34f, .36f, .05f, .04f, 0, 0, 1, true),
           S("Femoral artery", E, .37f, .25f, .018f, .018f, 0, .5f, 1, true),
           S("Femoral vein", E, .41f, .26f, .022f, .02f, 0, .5f, 1, true),
           S("Sacrum", B, .5f, .8f, .11f, .05f, 0, 0, .55f),
           T("Sacro-iliac joint", .4f, .72f, .43f, .82f, .006f, -1, 0, .4f, true),
           M("Sigmoid colon", B, .42f, .45f, .08f, .05f, .45f, .55f, .05f, .04f, 0, 0, .45f),
           M("Urinary bladder", B, .5f, .32f, .06f, .05f, .5f, .32f, .1f, .08f, 0, .35f, 1),
           S("Rectum", B, .5f, .66f, .05f, .045f, 0, .4f, 1),
           S("Ureter", E, .4f, .55f, .008f, .008f, 0, 0, .6f, true),
           S("Sciatic nerve", E, .3f, .68f, .018f, .014f, 0, .45f, 1, true),
       }});

  // Thigh, axial, from below the hip (t 0) to above the knee (t 1).
  list.append(
      {"thighAxial",
       0.85,
       {
           C(kSkin, E, .5f, .5f, .42f, .44f, .5f, .5f, .36f, .38f),
           M("Rectus femoris", B, .5f, .28f, .08f, .06f, .52f, .3f, .06f, .04f),
           M("Vastus lateralis", B, .7f, .5f, .1f, .17f, .67f, .46f, .08f, .14f),
           M("Vastus medialis", B, .35f, .48f, .05f, .07f, .36f, .42f, .09f, .11f, 0, .2f, 1),
           M("Sartorius", B, .27f, .3f, .05f, .03f, .28f, .55f, .04f, .035f),
           M("Adductor magnus", B, .36f, .65f, .1f, .12f, .4f, .64f, .06f, .08f),
           M("Biceps femoris", B, .62f, .76f, .06f, .06f, .6f, .72f, .06f, .07f),
           M("Semimembranosus", B, .45f, .8f, .06f, .06f, .45f, .75f, .06f, .06f),
           S("Femur", R, .52f, .5f, .07f, .07f),
           M("Femoral artery", E, .36f, .4f, .018f, .018f, .45f, .62f, .016f, .016f),
           M("Femoral vein", E, .38f, .43f, .022f, .02f, .47f, .64f, .02f, .018f),
           S("Great saphenous vein", E, .15f, .52f, .012f, .012f),
           S("Sciatic nerve", E, .54f, .7f, .02f, .017f),
           M("Iliotibial tract", B, .9f, .5f, .012f, .08f, .85f, .5f, .012f, .06f),
           M("Adductor canal", E, .4f, .5f, .001f, .001f, .44f, .6f, .03f, .03f, 0, .45f, .8f),
       }});

  // Knee, sagittal, from the lateral (t 0) to the medial side (t 1).
  list.append(
      {"kneeSagittal",
       0.8,
       {
           C(kSkin, B, .48f, .5f, .34f, .52f, .48f, .5f, .36f, .52f),
           M("Femur", B, .44f, .2f, .13f, .26f, .45f, .2f, .15f, .26f),
           M("Tibia", B, .46f, .82f, .12f, .22f, .47f, .82f, .15f, .22f),
           S("Fibula", B, .38f, .78f, .04f, .1f, 0, 0, .25f),
           S("Suprapatellar bursa", B, .62f, .3f, .025f, .07f, 0, .2f, .8f),
           T("Quadriceps tendon", .72f, .04f, .74f, .36f, .022f),
           S("Patella", B, .76f, .44f, .04f, .08f, 0, .15f, .85f),
           T("Patellar ligament", .76f, .53f, .66f, .66f, .016f, -1, .15f, .85f),
           S("Knee joint", B, .47f, .535f, .15f, .012f),
           M("Lateral meniscus", B, .37f, .545f, .035f, .012f, .37f, .545f, .01f, .01f, 0, 0, .35f),
           M("Medial meniscus", B, .37f, .545f, .01f, .01f, .37f, .545f, .04f, .013f, 0, .65f, 1),
           T("Anterior cruciate ligament", .42f, .46f, .53f, .58f, .012f, -1, .35f, .55f),
           T("Posterior cruciate ligament", .38f, .46f, .34f, .6f, .014f, -1, .45f, .65f),
           T("Popliteal artery", .23f, .1f, .26f, .82f, .012f),
           T("Popliteal vein", .2f, .1f, .22f, .82f, .014f),
           M("Gastrocnemius", B, .2f, .78f, .08f, .2f, .19f, .78f, .1f, .2f),
           S("Popliteal fossa", E, .2f, .48f, .05f, .09f, 0, .3f, .7f),
           T("Semitendinosus tendon", .15f, .3f, .42f, .74f, .01f, -1, .7f, 1),
           S("Popliteus tendon", E, .3f, .58f, .015f, .01f, 0, 0, .3f),
       }});

  // Leg, axial, from below the knee (t 0) to the ankle (t 1).
  list.append(
      {"legAxial",
       1.0,
       {
           C(kSkin, E, .5f, .5f, .36f, .38f, .5f, .5f, .24f, .26f),
           M("Gastrocnemius", B, .42f, .72f, .1f, .1f, .47f, .68f, .02f, .02f, 0, 0, .7f, true),
           M("Soleus", B, .5f, .62f, .16f, .06f, .5f, .62f, .1f, .04f, 0, .15f, .9f),
           M("Tibialis anterior", B, .6f, .3f, .05f, .07f, .58f, .34f, .025f, .03f),
           S("Tibia", R, .44f, .35f, .08f, .07f),
           M("Fibula", R, .71f, .46f, .03f, .03f, .66f, .48f, .035f, .03f),
           S("Anterior tibial artery", E, .56f, .42f, .01f, .01f),
           S("Tibial nerve", E, .45f, .55f, .013f, .012f),
           S("Great saphenous vein", E, .28f, .4f, .012f, .012f),
           M("Small saphenous vein", E, .5f, .82f, .011f, .011f, .5f, .72f, .011f, .011f, 0, .2f,
             1),
           S("Plantaris tendon", E, .38f, .58f, .006f, .006f, 0, .3f, .9f),
           M("Calcaneal tendon", B, .5f, .78f, .03f, .012f, .5f, .74f, .06f, .02f, 0, .6f, 1),
           S("Tibialis posterior tendon", E, .42f, .45f, .012f, .01f, 0, .75f, 1),
           S("Fibularis longus tendon", E, .72f, .55f, .012f, .01f, 0, .7f, 1),
       }});

  // Foot and ankle, seen from the side (radiographs, illustrations).
  list.append({"footLateral",
               1.4,
               {
                   C(kSkin, B, .5f, .58f, .44f, .2f, .5f, .58f, .45f, .21f, -8),
                   C(kSkin, Shape::Tube, .28f, .0f, .17f, 0, .28f, .45f, .17f, 0),
                   T("Tibia", .32f, .0f, .32f, .4f, .06f, .065f),
                   T("Fibula", .24f, .0f, .25f, .42f, .025f),
                   S("Ankle joint", B, .32f, .42f, .07f, .01f),
                   S("Talus", B, .34f, .48f, .08f, .05f),
                   S("Subtalar joint", B, .3f, .535f, .06f, .008f, -10),
                   S("Calcaneus", B, .23f, .62f, .12f, .07f, -10),
                   T("Calcaneal tendon", .21f, .1f, .18f, .57f, .018f),
                   T("Metatarsal bone", .55f, .6f, .83f, .73f, .022f),
                   T("Metatarsal bone", .53f, .64f, .8f, .76f, .02f),
                   T("Fibularis longus tendon", .22f, .3f, .45f, .72f, .008f),
                   T("Plantar aponeurosis", .25f, .72f, .86f, .8f, .008f),
                   T("Tibialis posterior tendon", .37f, .2f, .42f, .58f, .008f),
               }});

  // Shoulder, coronal, from the front (t 0) to the back (t 1).
  list.append(
      {"shoulderCoronal",
       1.0,
       {
           C(kSkin, B, .48f, .55f, .46f, .47f, .48f, .55f, .46f, .47f),
           M("Deltoid", B, .7f, .45f, .18f, .3f, .72f, .42f, .16f, .28f, 10),
           M("Clavicle", Shape::Tube, .1f, .18f, .022f, 0, .62f, .24f, .018f, 0, 0, 0, .55f),
           M("Trapezius", B, .35f, .16f, .22f, .05f, .35f, .16f, .24f, .06f, -8, 0, 1),
           M("Supraspinatus", B, .45f, .24f, .14f, .04f, .45f, .24f, .16f, .05f, -5, .3f, 1),
           T("Supraspinatus tendon", .58f, .25f, .66f, .31f, .018f, -1, .3f, .9f),
           T("Coracoacromial ligament", .55f, .22f, .64f, .2f, .008f, -1, 0, .5f),
           S("Acromioclavicular joint", E, .62f, .22f, .012f, .012f, 0, .2f, .7f),
           M("Scapula", B, .4f, .45f, .06f, .2f, .35f, .48f, .13f, .25f, 10),
           S("Shoulder joint", B, .6f, .4f, .012f, .06f),
           M("Humerus", B, .68f, .45f, .08f, .09f, .68f, .45f, .085f, .095f),
           T("Humerus", .7f, .5f, .76f, .98f, .055f),
           T("Long head of biceps tendon", .66f, .33f, .78f, .62f, .008f, -1, 0, .4f),
           S("Axilla", B, .55f, .7f, .06f, .1f, 0, 0, .6f),
           T("Axillary artery", .35f, .45f, .6f, .74f, .01f, -1, 0, .5f),
           T("Brachial plexus", .2f, .3f, .55f, .7f, .016f, -1, .05f, .6f),
           S("Axillary nerve", E, .66f, .58f, .01f, .01f, 0, .5f, 1),
       }});

  // Arm, axial, from below the shoulder (t 0) to above the elbow (t 1).
  list.append(
      {"armAxial",
       1.0,
       {
           C(kSkin, E, .5f, .5f, .36f, .4f, .5f, .5f, .38f, .36f),
           M("Biceps brachii", B, .5f, .24f, .14f, .09f, .5f, .25f, .16f, .08f),
           M("Brachialis", B, .5f, .42f, .04f, .03f, .5f, .43f, .17f, .08f, 0, .3f, 1),
           M("Triceps brachii", B, .5f, .74f, .2f, .12f, .5f, .74f, .2f, .1f),
           S("Humerus", R, .5f, .52f, .075f, .075f),
           M("Brachial artery", E, .32f, .42f, .014f, .014f, .4f, .32f, .014f, .014f),
           M("Median nerve", E, .3f, .39f, .013f, .011f, .36f, .3f, .013f, .011f),
           M("Ulnar nerve", E, .28f, .5f, .011f, .01f, .22f, .6f, .011f, .01f),
           M("Radial nerve", E, .5f, .64f, .011f, .01f, .72f, .5f, .011f, .01f),
           S("Musculocutaneous nerve", E, .52f, .35f, .009f, .009f, 0, 0, .5f),
           M("Basilic vein", E, .2f, .45f, .012f, .012f, .26f, .45f, .012f, .012f, 0, .45f, 1),
           S("Cephalic vein", E, .73f, .2f, .012f, .012f),
       }});

  // Forearm, axial, from below the elbow (t 0) to the wrist (t 1).
  list.append(
      {"forearmAxial",
       1.25,
       {
           C(kSkin, E, .5f, .5f, .44f, .38f, .5f, .5f, .44f, .26f),
           M("Brachioradialis", B, .78f, .4f, .1f, .1f, .8f, .45f, .03f, .02f, 0, 0, .75f),
           S("Pronator teres", B, .55f, .3f, .1f, .05f, 10, 0, .45f),
           S("Palmaris longus", E, .52f, .22f, .025f, .015f, 0, 0, .7f),
           M("Flexor digitorum superficialis tendon", B, .5f, .34f, .01f, .01f, .5f, .36f, .1f,
             .03f, 0, .5f, 1),
           M("Flexor digitorum profundus tendon", B, .42f, .44f, .01f, .01f, .45f, .44f, .11f,
             .035f, 0, .6f, 1),
           S("Flexor pollicis longus tendon", E, .65f, .43f, .02f, .015f, 0, .65f, 1),
           S("Extensor digitorum tendon", B, .5f, .7f, .09f, .02f, 0, .6f, 1),
           M("Radius", R, .68f, .55f, .05f, .04f, .65f, .55f, .09f, .05f),
           M("Ulna", R, .32f, .58f, .06f, .05f, .27f, .55f, .045f, .04f),
           T("Interosseous membrane of forearm", .36f, .58f, .62f, .55f, .004f, -1, .05f, .85f),
           S("Radial artery", E, .72f, .3f, .012f, .012f),
           S("Ulnar artery", E, .3f, .33f, .012f, .012f),
           S("Median nerve", E, .5f, .4f, .014f, .011f),
           S("Ulnar nerve", E, .26f, .36f, .011f, .01f),
           S("Persistent median artery", E, .53f, .42f, .007f, .007f, 0, .3f, .8f),
       }});

  // Hand and wrist, seen from the palm (radiographs, illustrations).
  list.append({"handPA",
               0.75,
               {
                   C(kSkin, B, .5f, .55f, .38f, .42f, .5f, .55f, .38f, .42f),
                   T("Radius", .6f, .98f, .6f, .8f, .07f),
                   T("Ulna", .36f, .98f, .38f, .82f, .045f),
                   S("Wrist joint", B, .52f, .78f, .14f, .01f),
                   S("Scaphoid", B, .62f, .74f, .045f, .03f, -30),
                   S("Lunate", B, .5f, .75f, .035f, .028f),
                   T("Metacarpal bone", .7f, .7f, .82f, .56f, .022f),
                   T("Metacarpal bone", .6f, .68f, .63f, .42f, .024f),
                   T("Metacarpal bone", .52f, .68f, .52f, .4f, .024f),
                   T("Metacarpal bone", .44f, .69f, .42f, .43f, .022f),
                   T("Metacarpal bone", .37f, .7f, .32f, .48f, .02f),
                   S("Metacarpophalangeal joint", E, .52f, .385f, .02f, .008f),
                   T("Phalanx of the hand", .64f, .4f, .66f, .2f, .018f),
                   T("Phalanx of the hand", .52f, .38f, .52f, .14f, .018f),
                   T("Phalanx of the hand", .42f, .41f, .4f, .18f, .017f),
                   T("Phalanx of the hand", .31f, .46f, .27f, .28f, .015f),
                   T("Phalanx of the hand", .83f, .54f, .9f, .42f, .018f),
                   S("Carpal tunnel", E, .53f, .72f, .05f, .02f),
                   T("Flexor digitorum profundus tendon", .52f, .82f, .52f, .42f, .006f),
               }});

  // Elbow, sagittal, from the lateral (t 0) to the medial side (t 1).
  list.append({"elbowSagittal",
               1.4,
               {
                   C(kSkin, B, .5f, .5f, .48f, .3f, .5f, .5f, .48f, .32f),
                   T("Humerus", .0f, .5f, .47f, .5f, .09f, .1f),
                   M("Brachialis", B, .3f, .35f, .16f, .06f, .3f, .35f, .18f, .07f),
                   M("Biceps brachii", B, .2f, .26f, .18f, .05f, .2f, .26f, .2f, .06f),
                   T("Triceps tendon", .2f, .7f, .47f, .72f, .02f),
                   S("Elbow joint", B, .53f, .5f, .02f, .09f),
                   T("Ulna", .55f, .55f, 1.f, .55f, .06f, .05f, .3f, 1),
                   T("Radius", .55f, .45f, 1.f, .45f, .05f, .045f, 0, .55f),
                   S("Cubital fossa", E, .53f, .3f, .06f, .04f),
                   T("Distal biceps tendon", .38f, .28f, .62f, .38f, .014f, -1, 0, .6f),
                   S("Median cubital vein", E, .52f, .21f, .012f, .012f),
                   S("Brachioradialis", B, .75f, .3f, .2f, .06f, 0, 0, .5f),
               }});

  // Brain and face in the midline, sagittal.
  list.append({"headSagittal",
               1.0,
               {
                   C(kSkin, B, .48f, .45f, .4f, .42f, .48f, .45f, .41f, .43f),
                   M("Skull", R, .5f, .38f, .38f, .33f, .5f, .38f, .38f, .33f),
                   M("Brain", B, .5f, .37f, .34f, .28f, .5f, .37f, .34f, .29f),
                   T("Superior sagittal sinus", .2f, .1f, .75f, .12f, .006f),
                   S("Lateral ventricle", B, .52f, .34f, .1f, .04f, -5, 0, .35f),
                   S("Third ventricle", B, .5f, .42f, .05f, .03f, 0, .35f, .65f),
                   S("Interventricular foramen", E, .45f, .38f, .008f, .008f, 0, .3f, .7f),
                   S("Fourth ventricle", B, .6f, .58f, .025f, .03f, 0, .35f, .65f),
                   S("Cerebellum", B, .7f, .58f, .12f, .09f),
                   T("Tentorium cerebelli", .55f, .47f, .82f, .52f, .004f),
                   S("Great cerebral vein", E, .6f, .45f, .012f, .01f, 0, .4f, .6f),
                   S("Pituitary gland", E, .45f, .55f, .018f, .015f, 0, .35f, .65f),
                   S("Frontal sinus", B, .18f, .25f, .03f, .04f),
                   S("Maxillary sinus", B, .22f, .6f, .05f, .05f, 0, 0, .3f),
                   S("Tongue", B, .3f, .78f, .12f, .06f),
                   T("Pharynx", .5f, .62f, .5f, .95f, .03f),
                   T("Spinal cord", .58f, .7f, .56f, 1.f, .018f),
                   S("Cervical vertebra", B, .65f, .85f, .05f, .04f),
               }});

  // Trunk, coronal, from the front (t 0) to the back (t 1).
  list.append({"trunkCoronal",
               0.75,
               {
                   C(kSkin, B, .5f, .5f, .44f, .49f, .5f, .5f, .44f, .49f),
                   M("Lung", B, .3f, .24f, .14f, .18f, .3f, .25f, .16f, .2f, 0, 0, .8f, true),
                   M("Heart", B, .55f, .3f, .15f, .11f, .55f, .3f, .06f, .05f, -15, 0, .55f),
                   T("Diaphragm", .1f, .47f, .9f, .45f, .008f),
                   M("Liver", B, .32f, .53f, .2f, .09f, .3f, .53f, .15f, .08f, 0, 0, .8f),
                   M("Stomach", B, .66f, .53f, .1f, .07f, .68f, .52f, .06f, .05f, 20, 0, .5f),
                   S("Spleen", B, .82f, .52f, .04f, .07f, 0, .5f, 1),
                   M("Kidney", B, .36f, .63f, .03f, .05f, .34f, .63f, .06f, .09f, 10, .5f, 1, true),
                   S("Suprarenal gland", B, .37f, .55f, .03f, .02f, 0, .55f, .9f, true),
                   T("Ureter", .37f, .7f, .43f, .9f, .006f, -1, .45f, .9f, true),
                   T("Aorta", .53f, .2f, .52f, .78f, .02f, -1, .3f, .75f),
                   T("Inferior vena cava", .46f, .45f, .47f, .78f, .024f, -1, .25f, .7f),
                   M("Transverse colon", B, .5f, .66f, .3f, .04f, .5f, .66f, .1f, .02f, 0, 0, .4f),
                   M("Jejunum", B, .58f, .74f, .14f, .07f, .58f, .74f, .1f, .05f, 0, 0, .45f),
                   S("Ileum", B, .44f, .82f, .12f, .06f, 0, 0, .45f),
                   S("Urinary bladder", B, .5f, .93f, .07f, .04f, 0, 0, .4f),
                   M("Psoas major", Shape::Tube, .44f, .65f, .025f, 0, .4f, .97f, .04f, 0, 0, .55f,
                     1, true),
                   T("Lumbar vertebra", .5f, .6f, .5f, .88f, .04f, -1, .6f, 1),
               }});

  // Chest, frontal projection (radiographs).
  list.append({"chestPA",
               1.1,
               {
                   C(kSoftTissue, B, .5f, .55f, .46f, .44f, .5f, .55f, .46f, .44f),
                   C(kAir, B, .32f, .48f, .15f, .3f, .32f, .48f, .15f, .3f, 0, 0, 1, true),
                   S("Lung", B, .32f, .46f, .14f, .28f, 0, 0, 1, true),
                   T("Clavicle", .12f, .16f, .44f, .2f, .018f, -1, 0, 1, true),
                   S("Scapula", B, .14f, .36f, .05f, .15f, 8, 0, 1, true),
                   T("Rib", .48f, .26f, .12f, .32f, .012f, -1, 0, 1, true),
                   T("Rib", .48f, .4f, .1f, .47f, .012f, -1, 0, 1, true),
                   T("Trachea", .5f, .05f, .5f, .3f, .022f),
                   T("Main bronchus", .5f, .3f, .43f, .38f, .014f),
                   T("Thoracic vertebra", .5f, .04f, .5f, .96f, .028f),
                   S("Aortic arch", B, .55f, .3f, .05f, .04f),
                   S("Heart", B, .55f, .62f, .17f, .15f, -15),
                   T("Diaphragm", .2f, .8f, .45f, .76f, .01f, -1, 0, 1, true),
               }});

  // Pelvis and hips, frontal projection (radiographs).
  list.append({"pelvisAP",
               1.3,
               {
                   C(kSoftTissue, B, .5f, .5f, .48f, .46f, .5f, .5f, .48f, .46f),
                   T("Lumbar vertebra", .5f, .0f, .5f, .22f, .05f),
                   S("Sacrum", B, .5f, .35f, .09f, .12f),
                   T("Sacro-iliac joint", .42f, .26f, .45f, .42f, .005f, -1, 0, 1, true),
                   S("Hip bone", B, .3f, .38f, .17f, .2f, -15, 0, 1, true),
                   S("Hip joint", B, .23f, .63f, .055f, .055f, 0, 0, 1, true),
                   S("Femur", B, .22f, .64f, .045f, .045f, 0, 0, 1, true),
                   T("Femur", .2f, .66f, .16f, 1.f, .045f, -1, 0, 1, true),
                   S("Pubic symphysis", B, .5f, .74f, .012f, .05f),
                   S("Urinary bladder", B, .5f, .62f, .08f, .06f),
               }});

  // Whole body from the front (illustrations, overview).
  list.append({"bodyFront",
               0.5,
               {
                   C(kSkin, E, .5f, .07f, .13f, .07f, .5f, .07f, .13f, .07f),
                   C(kSkin, B, .5f, .33f, .3f, .2f, .5f, .33f, .3f, .2f),
                   C(kSkin, Shape::Tube, .38f, .5f, .09f, 0, .38f, .98f, .06f, 0, 0, 0, 1, true),
                   C(kSkin, Shape::Tube, .2f, .18f, .055f, 0, .12f, .55f, .04f, 0, 0, 0, 1, true),
                   S("Brain", B, .5f, .055f, .1f, .04f),
                   S("Thyroid gland", B, .5f, .14f, .04f, .012f),
                   S("Lung", B, .41f, .26f, .08f, .08f, 0, 0, 1, true),
                   S("Heart", B, .53f, .29f, .06f, .045f, -20),
                   S("Liver", B, .42f, .38f, .1f, .035f),
                   S("Stomach", B, .58f, .38f, .06f, .035f, 20),
                   S("Kidney", B, .44f, .44f, .025f, .035f, 0, 0, 1, true),
                   T("Aorta", .51f, .27f, .51f, .5f, .01f),
                   S("Urinary bladder", B, .5f, .53f, .04f, .025f),
                   T("Humerus", .2f, .19f, .15f, .36f, .018f, -1, 0, 1, true),
                   T("Femur", .4f, .55f, .38f, .74f, .022f, -1, 0, 1, true),
                   T("Tibia", .38f, .77f, .38f, .95f, .018f, -1, 0, 1, true),
                   T("Spinal cord", .5f, .12f, .5f, .45f, .006f),
                   T("Sciatic nerve", .43f, .55f, .42f, .74f, .005f, -1, 0, 1, true),
               }});

  // Upper limb from the front: vessels and nerves (illustrations).
  list.append({"armFront",
               0.45,
               {
                   C(kSkin, Shape::Tube, .5f, .03f, .22f, 0, .5f, .62f, .18f, 0),
                   C(kSkin, Shape::Tube, .5f, .6f, .18f, 0, .5f, .98f, .14f, 0),
                   T("Humerus", .5f, .04f, .5f, .56f, .05f),
                   T("Radius", .6f, .6f, .62f, .95f, .03f),
                   T("Ulna", .4f, .59f, .38f, .95f, .03f),
                   T("Brachial artery", .42f, .08f, .5f, .6f, .01f),
                   T("Radial artery", .52f, .62f, .64f, .96f, .008f),
                   T("Ulnar artery", .5f, .62f, .36f, .96f, .008f),
                   T("Cephalic vein", .7f, .05f, .7f, .96f, .008f),
                   T("Basilic vein", .34f, .3f, .36f, .96f, .008f),
                   T("Median cubital vein", .68f, .62f, .32f, .56f, .006f),
                   T("Median nerve", .45f, .06f, .5f, .97f, .007f),
                   T("Ulnar nerve", .36f, .06f, .34f, .97f, .006f),
                   T("Radial nerve", .6f, .06f, .66f, .7f, .006f),
                   S("Cubital fossa", E, .5f, .58f, .06f, .03f),
               }});

  // Lower limb from behind: muscles, nerves and vessels (illustrations).
  list.append({"legBack",
               0.4,
               {
                   C(kSkin, Shape::Tube, .5f, .06f, .3f, 0, .5f, .5f, .22f, 0),
                   C(kSkin, Shape::Tube, .5f, .5f, .2f, 0, .5f, .97f, .12f, 0),
                   S("Gluteus maximus", B, .5f, .1f, .3f, .08f),
                   S("Biceps femoris", B, .62f, .3f, .1f, .16f, -5),
                   S("Semimembranosus", B, .38f, .3f, .1f, .16f, 5),
                   T("Sciatic nerve", .5f, .08f, .5f, .44f, .012f),
                   T("Tibial nerve", .5f, .44f, .5f, .88f, .008f),
                   T("Common fibular nerve", .5f, .44f, .68f, .56f, .007f),
                   T("Popliteal artery", .47f, .4f, .47f, .56f, .01f),
                   T("Popliteal vein", .53f, .4f, .53f, .56f, .011f),
                   S("Gastrocnemius", B, .5f, .63f, .19f, .1f),
                   S("Soleus", B, .5f, .75f, .13f, .06f),
                   T("Calcaneal tendon", .5f, .8f, .5f, .96f, .02f),
                   T("Small saphenous vein", .55f, .96f, .5f, .48f, .006f),
                   S("Popliteal fossa", E, .5f, .48f, .08f, .04f),
               }});

  // Face from the side: salivary glands and muscles (illustrations, gross anatomy).
  list.append({"faceLateral",
               1.2,
               {
                   C(kSkin, B, .45f, .45f, .38f, .42f, .45f, .45f, .38f, .42f),
                   C(kSkin, Shape::Tube, .55f, .8f, .16f, 0, .55f, 1.f, .18f, 0),
                   S("Temporalis", B, .45f, .2f, .16f, .12f),
                   S("Masseter", B, .42f, .55f, .08f, .12f, -10),
                   T("Mandible", .3f, .72f, .55f, .48f, .02f),
                   S("Temporomandibular joint", E, .56f, .42f, .018f, .014f),
                   S("Parotid gland", B, .6f, .55f, .07f, .13f, 8),
                   T("Parotid duct", .55f, .5f, .36f, .5f, .008f),
                   T("Facial nerve", .6f, .45f, .35f, .38f, .006f),
                   S("Submandibular gland", B, .42f, .74f, .07f, .04f),
                   T("Submandibular duct", .4f, .72f, .24f, .66f, .006f),
                   T("Sternocleidomastoid", .62f, .6f, .5f, 1.f, .04f),
                   T("External jugular vein", .6f, .62f, .58f, 1.f, .008f),
                   S("Eyeball", E, .2f, .34f, .045f, .045f),
               }});

  // The position of a scene in this list matters in two ways. The first one, headAxial, also
  // serves as the fallback for unknown keys, so putting another scene ahead of it changes what
  // those show. And keys must be unique: the index is filled in list order and a later insert
  // replaces an earlier one, so a second scene with the same key would hide the first from lookup,
  // though it would still be met when walking the list. Returning the list does not copy its
  // scenes one by one, as QList is moved or shared.
  return list;
}

}  // namespace

// Gives the scenes in the order in which they were appended. The reference points to a single list
// that lives until the program ends, so callers may keep it, and references to scenes in it,
// without copying. The list is never empty, which scene() relies on when it falls back to position
// 0. It is handed out as const because the index holds plain positions: removing or moving a scene
// would make them point to the wrong one.
const QList<Scene>& scenes() {
  // A local static is initialised when control first reaches it, so the table costs nothing until
  // a scene is wanted and does not depend on the order in which other files set up their globals.
  // The language also guarantees that when several threads arrive at once, one runs build() and
  // the others wait for it. Since the list is const, the index operator used on it is the const
  // one, which neither detaches nor copies the data.
  static const QList<Scene> list = build();
  return list;
}

// Looks a scene up by its key, with the exact spelling and case used in the table: "handPA" finds
// the hand, "handpa" does not. It always returns a valid reference, never a null or an error, so a
// caller cannot tell a misspelt key from a request for headAxial by the result alone. To detect
// that, compare the key of the returned scene with the one asked for. The reference stays valid as
// long as the list behind scenes() does.
const Scene& scene(const QString& key) {
  // The lambda runs once, on the first lookup, and turns the walk through the list into a hash
  // lookup for every later call. Calling scenes() inside it makes sure the list is complete before
  // its keys are read, whichever of the two functions the program calls first. The list never
  // calls back into this function, so the two initialisations cannot wait for each other. Storing
  // positions rather than scenes avoids a second copy of the table.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < scenes().size(); ++i) h.insert(scenes()[i].key, i);
    return h;
  }();
  // The second argument of value() is what it returns for a key that is not in the hash, here
  // position 0. For "kneeSagittal" the hash gives 6, as six scenes are appended before it, and the
  // seventh scene is returned; for an unknown key the result is 0 and so headAxial. Using value()
  // also leaves the hash as it is, while the non-const index operator of QHash would insert an
  // entry for each unknown key, which the const index rules out.
  return scenes()[index.value(key, 0)];
}

}  // namespace DemoScenes
