/*
 * Describes tendons, from the calcaneal tendon to the plantaris tendon, in rows that tendons()
 * returns as category 8. The function only wraps the table's address and length; the texts and
 * numbers are read from the rows themselves. Both parts of the extent scale occur, since tendons
 * of the trunk, leg and arm share one table.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// The three numbers are rarity, up and dn, in that order, and being plain ints they can be swapped
// without a word from the compiler. For the calcaneal tendon 1, 100, 116 means a common term
// reaching from 100 to 116 down the body. Values from 130 on belong to the arm, as in the triceps
// tendon's 152 to 158. No row here crosses from one part to the other: each ends by 118 or starts
// at 130 or later.
const Term kTerms[] = {
    {"Calcaneal tendon", "Achilles tendon", "Tendo calcaneus", "", "Tendón calcáneo", "踵骨腱",
     "Tendon calcanéen", 1, 100, 116,
     "Common tendon of the gastrocnemius and soleus, the strongest tendon of the body."},
    {"Quadriceps tendon", "", "Tendo musculi quadricipitis femoris", "", "Tendón del cuádriceps",
     "大腿四頭筋腱", "Tendon quadricipital", 1, 78, 83,
     "Joins the four heads of the quadriceps to the patella."},
    {"Central tendon of diaphragm", "", "Centrum tendineum", "", "Centro tendinoso del diafragma",
     "腱中心", "Centre tendineux du diaphragme", 1, 30, 32,
     "Trefoil-shaped aponeurosis at the top of the diaphragm, fused with the pericardium."},
    {"Long head of biceps tendon", "", "Tendo capitis longi musculi bicipitis brachii", "",
     "Tendón de la porción larga del bíceps", "上腕二頭筋長頭腱", "Tendon du chef long du biceps",
     1, 130, 140,
     "Runs in the intertubercular groove and inside the shoulder joint to the supraglenoid "
     "tubercle."},
    {"Distal biceps tendon", "", "Tendo musculi bicipitis brachii", "", "Tendón distal del bíceps",
     "上腕二頭筋腱", "Tendon distal du biceps", 1, 156, 162, "Inserts on the radial tuberosity."},
    {"Triceps tendon", "", "Tendo musculi tricipitis brachii", "", "Tendón del tríceps",
     "上腕三頭筋腱", "Tendon du triceps", 1, 152, 158, "Inserts on the olecranon of the ulna."},
    {"Supraspinatus tendon", "", "Tendo musculi supraspinati", "", "Tendón del supraespinoso",
     "棘上筋腱", "Tendon du supra-épineux", 1, 130, 134,
     "Passes under the acromion; the tendon most often torn in the rotator cuff."},
    {"Flexor digitorum superficialis tendon", "", "Tendo musculi flexoris digitorum superficialis",
     "", "Tendón del flexor superficial de los dedos", "浅指屈筋腱",
     "Tendon du fléchisseur superficiel des doigts", 1, 174, 188,
     "Splits to let the deep flexor tendon through and inserts on the middle phalanx."},
    {"Flexor digitorum profundus tendon", "", "Tendo musculi flexoris digitorum profundi", "",
     "Tendón del flexor profundo de los dedos", "深指屈筋腱",
     "Tendon du fléchisseur profond des doigts", 1, 174, 190,
     "Inserts on the distal phalanx of each finger."},
    {"Extensor digitorum tendon", "", "Tendo musculi extensoris digitorum", "",
     "Tendón del extensor de los dedos", "総指伸筋腱", "Tendon de l'extenseur des doigts", 1, 174,
     190, "Forms the extensor expansion on the back of each finger."},
    {"Flexor pollicis longus tendon", "", "Tendo musculi flexoris pollicis longi", "",
     "Tendón del flexor largo del pulgar", "長母指屈筋腱", "Tendon du long fléchisseur du pouce", 2,
     172, 188, "Passes through the carpal tunnel to the distal phalanx of the thumb."},
    {"Semitendinosus tendon", "", "Tendo musculi semitendinosi", "", "Tendón del semitendinoso",
     "半腱様筋腱", "Tendon du semi-tendineux", 1, 80, 90,
     "Long round tendon of the pes anserinus, often used to rebuild a cruciate ligament."},
    {"Tibialis posterior tendon", "", "Tendo musculi tibialis posterioris", "",
     "Tendón del tibial posterior", "後脛骨筋腱", "Tendon du tibial postérieur", 2, 104, 116,
     "Passes behind the medial malleolus; supports the arch of the foot."},
    {"Fibularis longus tendon", "Peroneus longus tendon", "Tendo musculi fibularis longi", "",
     "Tendón del peroneo largo", "長腓骨筋腱", "Tendon du long fibulaire", 2, 104, 118,
     "Crosses the sole obliquely to the first metatarsal."},
    {"Popliteus tendon", "", "Tendo musculi poplitei", "", "Tendón del poplíteo", "膝窩筋腱",
     "Tendon du poplité", 2, 84, 88,
     "Runs inside the knee joint capsule to the lateral femoral condyle."},
    {"Plantaris tendon", "", "Tendo musculi plantaris", "", "Tendón del plantar", "足底筋腱",
     "Tendon du plantaire", 3, 86, 114,
     "Long thin tendon of a small muscle that some people lack."},
};
}  // namespace

// The table is initialised from constants alone, so it is ready before any code runs, and the
// function may be called as early as the start-up of another source file's globals.
DemoTerms::Category DemoTerms::tendons() {
  // Dividing the size of the whole array by that of one row gives 16, so the valid indices are 0
  // to 15 and the ids 801 to 816.
  return {8, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
