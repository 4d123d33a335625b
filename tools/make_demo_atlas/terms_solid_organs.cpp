/*
 * Holds the brain, glands and other compact organs as fixed rows and publishes them as category 16
 * through solidOrgans(). The order of the rows matters beyond this table, because an object's id
 * is worked out from its index here. Rare variants of an organ are rows of their own, with their
 * own names and extents.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// The kidney stands at index 12, so its id is 16 * 100 + 12 + 1 = 1613; a row put in ahead of it
// would make it 1614. The horseshoe kidney is a separate term with rarity 3 and the extent 44 to
// 50, lower than the kidney's 36 to 48. Rarity does not order the table: the pituitary gland, a 2,
// comes before the eyeball, a 1.
const Term kTerms[] = {
    {"Brain", "Encephalon", "Encephalon", "", "Encéfalo", "脳", "Encéphale", 1, 0, 9,
     "The part of the central nervous system inside the skull."},
    {"Cerebellum", "", "Cerebellum", "", "Cerebelo", "小脳", "Cervelet", 1, 5, 9,
     "Coordinates movement and balance; lies below the occipital lobes."},
    {"Pituitary gland", "Hypophysis", "Hypophysis", "Glandula pituitaria", "Hipófisis", "下垂体",
     "Hypophyse", 2, 5, 6, "Endocrine gland in the sella turcica, below the hypothalamus."},
    {"Eyeball", "Globe of the eye", "Bulbus oculi", "", "Globo ocular", "眼球", "Globe oculaire", 1,
     3, 6, "The organ of sight in the orbit."},
    {"Parotid gland", "", "Glandula parotidea", "", "Glándula parótida", "耳下腺",
     "Glande parotide", 1, 5, 11,
     "Largest salivary gland, in front of the ear; the facial nerve branches within it."},
    {"Submandibular gland", "", "Glandula submandibularis", "", "Glándula submandibular", "顎下腺",
     "Glande submandibulaire", 1, 10, 13, "Salivary gland below the body of the mandible."},
    {"Thyroid gland", "", "Glandula thyroidea", "", "Glándula tiroides", "甲状腺",
     "Glande thyroïde", 1, 12, 16, "Butterfly-shaped endocrine gland in front of the trachea."},
    {"Thymus", "", "Thymus", "", "Timo", "胸腺", "Thymus", 2, 16, 24,
     "Lymphoid organ behind the sternum where T cells mature; shrinks after puberty."},
    {"Lung", "", "Pulmo", "", "Pulmón", "肺", "Poumon", 1, 15, 38,
     "Organ of respiration; the right lung has three lobes, the left two."},
    {"Liver", "", "Hepar", "", "Hígado", "肝臓", "Foie", 1, 30, 46,
     "Largest gland of the body, in the right upper abdomen under the diaphragm."},
    {"Spleen", "", "Splen", "Lien", "Bazo", "脾臓", "Rate", 1, 32, 42,
     "Lymphoid organ in the left upper abdomen that filters the blood."},
    {"Pancreas", "", "Pancreas", "", "Páncreas", "膵臓", "Pancréas", 1, 38, 44,
     "Gland behind the stomach with digestive and endocrine parts."},
    {"Kidney", "", "Ren", "Nephros", "Riñón", "腎臓", "Rein", 1, 36, 48,
     "Paired retroperitoneal organ that makes urine."},
    {"Suprarenal gland", "Adrenal gland", "Glandula suprarenalis", "", "Glándula suprarrenal",
     "副腎", "Glande surrénale", 1, 35, 38, "Endocrine gland on the upper pole of the kidney."},
    {"Prostate", "", "Prostata", "", "Próstata", "前立腺", "Prostate", 1, 60, 63,
     "Gland around the beginning of the male urethra, below the bladder."},
    {"Ovary", "", "Ovarium", "", "Ovario", "卵巣", "Ovaire", 1, 54, 58,
     "Female gonad on the side wall of the pelvis."},
    {"Testis", "", "Testis", "Orchis", "Testículo", "精巣", "Testicule", 1, 62, 66,
     "Male gonad in the scrotum."},
    {"Tongue", "", "Lingua", "Glossa", "Lengua", "舌", "Langue", 1, 8, 12,
     "Muscular organ of the floor of the mouth, for taste, chewing and speech."},
    {"Accessory spleen", "Splenunculus", "Lien accessorius", "", "Bazo accesorio", "副脾",
     "Rate accessoire", 3, 38, 42, "Small nodule of splenic tissue near the hilum of the spleen."},
    {"Horseshoe kidney", "", "Ren arcuatus", "", "Riñón en herradura", "馬蹄腎",
     "Rein en fer à cheval", 3, 44, 50, "Kidneys joined across the midline at their lower poles."},
};
}  // namespace

// Keep the table to 100 rows at most: objectId(16, 100) would be 1701, which is already the id of
// the first row of category 17.
DemoTerms::Category DemoTerms::solidOrgans() {
  // The count is 20, taken from the array itself, so it cannot drift from the rows.
  return {16, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
