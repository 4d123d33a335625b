/*
 * Keeps the vein terms, the dural sinus of the falx included, and offers them as category 14.
 * veins() passes on the address of the constant rows, so a caller reads the very strings written
 * here and may not change them. The table's length travels with the pointer, as the rows
 * themselves carry no end mark.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// Each language has its own member, so a name is repeated where two languages agree: "Vena cava
// superior" stands both as the Latin and as the Spanish term. Leaving the Spanish one "" would
// instead say that the atlas has no Spanish name. The subclavian vein runs from 14 on the body
// part of the scale to 132 on the arm part, and the cephalic vein from 18 to 182; the basilic
// vein, 146 to 182, stays on the arm.
const Term kTerms[] = {
    {"Superior vena cava", "", "Vena cava superior", "", "Vena cava superior", "上大静脈",
     "Veine cave supérieure", 1, 17, 24,
     "Returns blood from the head, neck and arms to the right atrium."},
    {"Inferior vena cava", "", "Vena cava inferior", "", "Vena cava inferior", "下大静脈",
     "Veine cave inférieure", 1, 28, 52, "Largest vein, returning blood from below the diaphragm."},
    {"Internal jugular vein", "", "Vena jugularis interna", "", "Vena yugular interna", "内頸静脈",
     "Veine jugulaire interne", 1, 4, 17,
     "Drains the brain, face and neck, beside the common carotid artery."},
    {"External jugular vein", "", "Vena jugularis externa", "", "Vena yugular externa", "外頸静脈",
     "Veine jugulaire externe", 1, 8, 16, "Crosses the sternocleidomastoid under the platysma."},
    {"Superior sagittal sinus", "", "Sinus sagittalis superior", "", "Seno sagital superior",
     "上矢状静脈洞", "Sinus sagittal supérieur", 1, 0, 8,
     "Dural venous sinus along the attached edge of the falx cerebri."},
    {"Great cerebral vein", "Vein of Galen", "Vena magna cerebri", "", "Vena cerebral magna",
     "大大脳静脈", "Grande veine cérébrale", 2, 4, 6,
     "Short midline vein draining the deep brain into the straight sinus."},
    {"Subclavian vein", "", "Vena subclavia", "", "Vena subclavia", "鎖骨下静脈",
     "Veine subclavière", 1, 14, 132,
     "Continues the axillary vein in front of the anterior scalene."},
    {"Cephalic vein", "", "Vena cephalica", "", "Vena cefálica", "橈側皮静脈", "Veine céphalique",
     1, 18, 182, "Superficial vein of the lateral arm, ending in the deltopectoral groove."},
    {"Basilic vein", "", "Vena basilica", "", "Vena basílica", "尺側皮静脈", "Veine basilique", 1,
     146, 182, "Superficial vein of the medial arm, piercing the deep fascia halfway up."},
    {"Median cubital vein", "", "Vena mediana cubiti", "", "Vena mediana del codo", "肘正中皮静脈",
     "Veine médiane du coude", 1, 155, 160,
     "Joins the cephalic and basilic veins in front of the elbow; used to draw blood."},
    {"Azygos vein", "", "Vena azygos", "", "Vena ácigos", "奇静脈", "Veine azygos", 2, 18, 40,
     "Drains the posterior thoracic wall into the superior vena cava."},
    {"Pulmonary vein", "", "Vena pulmonalis", "", "Vena pulmonar", "肺静脈", "Veine pulmonaire", 1,
     22, 26, "Carries oxygenated blood from the lung to the left atrium."},
    {"Hepatic portal vein", "Portal vein", "Vena portae hepatis", "", "Vena porta", "門脈",
     "Veine porte", 1, 36, 42, "Carries blood from the gut and spleen to the liver."},
    {"Renal vein", "", "Vena renalis", "", "Vena renal", "腎静脈", "Veine rénale", 1, 39, 42,
     "The left crosses in front of the aorta below the superior mesenteric artery."},
    {"Femoral vein", "", "Vena femoralis", "", "Vena femoral", "大腿静脈", "Veine fémorale", 1, 58,
     80, "Lies medial to the femoral artery in the femoral triangle."},
    {"Great saphenous vein", "Long saphenous vein", "Vena saphena magna", "", "Vena safena mayor",
     "大伏在静脈", "Grande veine saphène", 1, 58, 114,
     "Longest vein of the body, from the medial foot to the femoral vein."},
    {"Small saphenous vein", "Short saphenous vein", "Vena saphena parva", "", "Vena safena menor",
     "小伏在静脈", "Petite veine saphène", 1, 84, 116,
     "Runs up the back of the calf to the popliteal vein."},
    {"Popliteal vein", "", "Vena poplitea", "", "Vena poplítea", "膝窩静脈", "Veine poplitée", 1,
     80, 90, "Lies between the popliteal artery and the tibial nerve."},
    {"Left superior vena cava", "Persistent left superior vena cava", "Vena cava superior sinistra",
     "", "Vena cava superior izquierda", "左上大静脈遺残", "Veine cave supérieure gauche", 3, 17,
     26,
     "Embryonic vein that persists in a small number of people, draining into the coronary sinus."},
};
}  // namespace

// Returned by value, the Category is a small handle of number, pointer and count. Copies of it,
// such as those in the list of allCategories(), all refer to this one table.
DemoTerms::Category DemoTerms::veins() {
  // Gives 19, which makes the left superior vena cava, at index 18, object 1419. A further vein
  // appended after it would become 1420 and leave the earlier ids as they are.
  return {14, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
