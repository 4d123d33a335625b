/*
 * Lists sheets and bands of connective tissue, among them dural folds, ligaments, retinacula and
 * aponeuroses, and returns them as category 9. The rows stay private to this source file; they are
 * reached through fasciae(), directly or by way of allCategories(). A reader walks them from index
 * 0 to count - 1, since no end marker closes the table.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// Members are filled by position: seven strings, three ints, one string. A "" forgotten among the
// names is caught by the compiler, because the rarity would then land on a const char*; two
// swapped names are not caught. In the inguinal ligament's row the slash in "Poupart
// ligament/Fallopian ligament" separates two terms. Its description is two adjacent literals that
// the compiler joins, hence the space before the first closing quote and no comma between them;
// the Struthers ligament is written the same way.
const Term kTerms[] = {
    {"Falx cerebri", "", "Falx cerebri", "", "Hoz del cerebro", "大脳鎌", "Faux du cerveau", 1, 0,
     6, "Sickle-shaped fold of dura mater between the cerebral hemispheres."},
    {"Tentorium cerebelli", "", "Tentorium cerebelli", "", "Tienda del cerebelo", "小脳テント",
     "Tente du cervelet", 1, 4, 7, "Fold of dura mater roofing the posterior cranial fossa."},
    {"Nuchal ligament", "Ligamentum nuchae", "Ligamentum nuchae", "", "Ligamento nucal", "項靱帯",
     "Ligament nucal", 2, 6, 16, "Midline fibrous septum at the back of the neck."},
    {"Ligamentum flavum", "Yellow ligament", "Ligamentum flavum", "", "Ligamento amarillo",
     "黄色靱帯", "Ligament jaune", 1, 10, 52,
     "Elastic ligament joining the laminae of neighbouring vertebrae."},
    {"Falciform ligament", "", "Ligamentum falciforme hepatis", "", "Ligamento falciforme",
     "肝鎌状間膜", "Ligament falciforme", 1, 30, 42,
     "Peritoneal fold attaching the liver to the anterior abdominal wall."},
    {"Renal fascia", "Gerota fascia", "Fascia renalis", "", "Fascia renal", "腎筋膜",
     "Fascia rénal", 2, 34, 50,
     "Fascial envelope around the kidney, suprarenal gland and perirenal fat."},
    {"Thoracolumbar fascia", "Lumbodorsal fascia", "Fascia thoracolumbalis", "",
     "Fascia toracolumbar", "胸腰筋膜", "Fascia thoraco-lombaire", 1, 28, 56,
     "Sheets of fascia enclosing the deep muscles of the back."},
    {"Inguinal ligament", "Poupart ligament/Fallopian ligament", "Ligamentum inguinale",
     "Arcus inguinalis", "Ligamento inguinal", "鼠径靱帯", "Ligament inguinal", 1, 54, 58,
     "Lower rolled edge of the external oblique aponeurosis, from the anterior superior iliac "
     "spine to the pubic tubercle."},
    {"Fascia lata", "", "Fascia lata", "", "Fascia lata", "大腿筋膜", "Fascia lata", 1, 56, 86,
     "Deep fascia of the thigh."},
    {"Iliotibial tract", "Iliotibial band", "Tractus iliotibialis", "", "Tracto iliotibial",
     "腸脛靱帯", "Tractus ilio-tibial", 1, 56, 88,
     "Thickened lateral band of the fascia lata, to the lateral tibial condyle."},
    {"Anterior cruciate ligament", "", "Ligamentum cruciatum anterius", "",
     "Ligamento cruzado anterior", "前十字靱帯", "Ligament croisé antérieur", 1, 84, 87,
     "Stops the tibia sliding forward under the femur; often torn in sport."},
    {"Posterior cruciate ligament", "", "Ligamentum cruciatum posterius", "",
     "Ligamento cruzado posterior", "後十字靱帯", "Ligament croisé postérieur", 1, 84, 87,
     "Stronger of the two cruciate ligaments; stops the tibia sliding backward."},
    {"Medial collateral ligament of knee", "Tibial collateral ligament",
     "Ligamentum collaterale tibiale", "", "Ligamento colateral medial de la rodilla",
     "内側側副靱帯", "Ligament collatéral tibial", 1, 83, 88,
     "Broad flat band on the inner side of the knee, attached to the medial meniscus."},
    {"Patellar ligament", "Patellar tendon", "Ligamentum patellae", "", "Ligamento rotuliano",
     "膝蓋靱帯", "Ligament patellaire", 1, 85, 89,
     "Continues the quadriceps tendon from the patella to the tibial tuberosity."},
    {"Plantar aponeurosis", "Plantar fascia", "Aponeurosis plantaris", "", "Aponeurosis plantar",
     "足底腱膜", "Aponévrose plantaire", 1, 114, 120,
     "Strong fibrous sheet of the sole from the calcaneus to the toes."},
    {"Flexor retinaculum of hand", "Transverse carpal ligament",
     "Retinaculum musculorum flexorum manus", "", "Retináculo flexor de la mano", "屈筋支帯",
     "Rétinaculum des fléchisseurs", 1, 176, 180, "Roof of the carpal tunnel."},
    {"Coracoacromial ligament", "", "Ligamentum coracoacromiale", "", "Ligamento coracoacromial",
     "烏口肩峰靱帯", "Ligament coraco-acromial", 2, 130, 133,
     "Forms with the acromion the arch over the shoulder joint."},
    {"Interosseous membrane of forearm", "", "Membrana interossea antebrachii", "",
     "Membrana interósea del antebrazo", "前腕骨間膜", "Membrane interosseuse de l'avant-bras", 1,
     160, 176, "Fibrous sheet joining the radius and ulna."},
    {"Struthers ligament", "", "Ligamentum Struthers", "", "Ligamento de Struthers",
     "ストラザーズ靱帯", "Ligament de Struthers", 3, 150, 155,
     "Band from a supracondylar process of the humerus, present in few people; may trap the median "
     "nerve."},
};
}  // namespace

// The 9 has to agree with the id scheme: objectId(9, 0) is 901, the falx cerebri, and the
// nineteenth row, the Struthers ligament, gets 919. Another number would move the whole table into
// the ids of a different category.
DemoTerms::Category DemoTerms::fasciae() {
  // Gives a count of 19. A row added to the table raises it at the next build without a second
  // edit; the cast turns the size_t quotient into the int that Category holds.
  return {9, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
