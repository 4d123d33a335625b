/*
 * Provides the nerve terms, with the spinal cord and the brachial plexus among them, behind the
 * single function nerves(). The table is constant and the function keeps no state, so repeated
 * calls describe the same rows. Callers get a pointer and a row count under category number 12.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// An absent synonym is written "" and not left out, so the later members keep their places and the
// pointer is never null. Most rows leave latinMore empty; the common fibular nerve fills it with
// "Nervus peroneus communis". An extent may pass from the body part of the scale to the arm part:
// the brachial plexus starts at 12, in the neck, and ends at 138, below the shoulder, while the
// median nerve's 134 to 186 lies wholly on the arm.
const Term kTerms[] = {
    {"Spinal cord", "", "Medulla spinalis", "", "Médula espinal", "脊髄", "Moelle spinale", 1, 9,
     42,
     "Part of the central nervous system in the vertebral canal, ending near the first lumbar "
     "vertebra."},
    {"Optic nerve", "", "Nervus opticus", "", "Nervio óptico", "視神経", "Nerf optique", 1, 4, 5,
     "Second cranial nerve, from the eye to the optic chiasm."},
    {"Trigeminal nerve", "", "Nervus trigeminus", "", "Nervio trigémino", "三叉神経",
     "Nerf trijumeau", 1, 3, 10,
     "Fifth cranial nerve: feeling of the face and the muscles of mastication."},
    {"Facial nerve", "", "Nervus facialis", "", "Nervio facial", "顔面神経", "Nerf facial", 1, 4,
     10, "Seventh cranial nerve, supplying the muscles of facial expression."},
    {"Vagus nerve", "", "Nervus vagus", "", "Nervio vago", "迷走神経", "Nerf vague", 1, 6, 44,
     "Tenth cranial nerve, wandering from the brainstem to the abdomen."},
    {"Phrenic nerve", "", "Nervus phrenicus", "", "Nervio frénico", "横隔神経", "Nerf phrénique", 1,
     10, 34, "From C3 to C5; the only motor nerve of the diaphragm."},
    {"Brachial plexus", "", "Plexus brachialis", "", "Plexo braquial", "腕神経叢",
     "Plexus brachial", 1, 12, 138, "Network of the anterior rami of C5 to T1 supplying the arm."},
    {"Axillary nerve", "Circumflex nerve", "Nervus axillaris", "", "Nervio axilar", "腋窩神経",
     "Nerf axillaire", 1, 132, 140, "Winds round the surgical neck of the humerus to the deltoid."},
    {"Musculocutaneous nerve", "", "Nervus musculocutaneus", "", "Nervio musculocutáneo",
     "筋皮神経", "Nerf musculo-cutané", 1, 134, 160,
     "Pierces the coracobrachialis and supplies the flexors of the arm."},
    {"Median nerve", "", "Nervus medianus", "", "Nervio mediano", "正中神経", "Nerf médian", 1, 134,
     186,
     "Passes through the carpal tunnel; supplies most forearm flexors and the thenar muscles."},
    {"Ulnar nerve", "", "Nervus ulnaris", "", "Nervio cubital", "尺骨神経", "Nerf ulnaire", 1, 134,
     188, "Passes behind the medial epicondyle, the funny bone."},
    {"Radial nerve", "", "Nervus radialis", "", "Nervio radial", "橈骨神経", "Nerf radial", 1, 134,
     170, "Spirals round the back of the humerus; supplies the extensors."},
    {"Femoral nerve", "", "Nervus femoralis", "", "Nervio femoral", "大腿神経", "Nerf fémoral", 1,
     46, 66, "Largest branch of the lumbar plexus; supplies the quadriceps."},
    {"Obturator nerve", "", "Nervus obturatorius", "", "Nervio obturador", "閉鎖神経",
     "Nerf obturateur", 2, 48, 72,
     "Leaves the pelvis through the obturator foramen to the adductors."},
    {"Sciatic nerve", "Ischiadic nerve", "Nervus ischiadicus", "", "Nervio ciático", "坐骨神経",
     "Nerf sciatique", 1, 54, 82,
     "Thickest nerve of the body, leaving the pelvis below the piriformis."},
    {"Tibial nerve", "", "Nervus tibialis", "", "Nervio tibial", "脛骨神経", "Nerf tibial", 1, 80,
     114, "Continues the sciatic nerve through the popliteal fossa and calf."},
    {"Common fibular nerve", "Common peroneal nerve", "Nervus fibularis communis",
     "Nervus peroneus communis", "Nervio peroneo común", "総腓骨神経", "Nerf fibulaire commun", 1,
     80, 90, "Winds round the neck of the fibula, where it is easily injured."},
    {"Pudendal nerve", "", "Nervus pudendus", "", "Nervio pudendo", "陰部神経", "Nerf pudendal", 2,
     56, 64, "Supplies the perineum; passes through the greater and lesser sciatic foramina."},
    {"Martin-Gruber anastomosis", "", "Anastomosis mediano-ulnaris", "",
     "Anastomosis de Martin-Gruber", "マーティン・グルーバー吻合", "Anastomose de Martin-Gruber", 3,
     158, 170, "Communicating branch from the median to the ulnar nerve in the forearm."},
};
}  // namespace

// Other category files call their table kTerms too. Internal linkage keeps the names apart, so
// this function can only mean the table above it.
DemoTerms::Category DemoTerms::nerves() {
  // With 19 rows the ids run from 1201, the spinal cord, to 1219, the Martin-Gruber anastomosis.
  return {12, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
