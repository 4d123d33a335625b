/*
 * Supplies the hollow organs, from the heart to the piriform recess, as a constant table that
 * cavityOrgans() hands out as category 17. allCategories() collects that Category with the others,
 * so a row added here reaches its callers with no other edit. Nothing is assembled at run time:
 * the rows are string literals and small numbers.
 */
#include "Terms.h"

namespace {
using DemoTerms::Term;
// A row's place is part of its identity: objectId(17, 0) gives 1701 for the heart and objectId(17,
// 22) gives 1723 for the piriform recess. New rows therefore go after the last one, whatever their
// rarity; sorting the table or inserting a row would change the ids of the rows that move. In each
// row up is smaller than dn, and both lie on the body part of the scale. Extents may overlap: the
// trachea's 14 to 24 begins inside the larynx's 11 to 15.
const Term kTerms[] = {
    {"Heart", "", "Cor", "Cardia", "Corazón", "心臓", "Cœur", 1, 20, 32,
     "Four-chambered muscular pump in the middle mediastinum."},
    {"Left ventricle", "", "Ventriculus sinister", "", "Ventrículo izquierdo", "左心室",
     "Ventricule gauche", 1, 24, 32, "Thick-walled chamber that pumps blood into the aorta."},
    {"Right atrium", "", "Atrium dextrum", "", "Aurícula derecha", "右心房", "Atrium droit", 1, 22,
     29, "Receives the venae cavae and the coronary sinus."},
    {"Pharynx", "Throat", "Pharynx", "", "Faringe", "咽頭", "Pharynx", 1, 6, 14,
     "Muscular tube behind the nose, mouth and larynx shared by air and food."},
    {"Larynx", "Voice box", "Larynx", "", "Laringe", "喉頭", "Larynx", 1, 11, 15,
     "The organ of the voice, guarding the entrance to the trachea."},
    {"Trachea", "Windpipe", "Trachea", "", "Tráquea", "気管", "Trachée", 1, 14, 24,
     "Tube of cartilage rings from the larynx to the bifurcation into the main bronchi."},
    {"Main bronchus", "Principal bronchus", "Bronchus principalis", "", "Bronquio principal",
     "主気管支", "Bronche principale", 1, 22, 26, "One of the two first branches of the trachea."},
    {"Oesophagus", "Esophagus/Gullet", "Oesophagus", "", "Esófago", "食道", "Œsophage", 1, 13, 36,
     "Muscular tube carrying food from the pharynx to the stomach."},
    {"Stomach", "", "Gaster", "Ventriculus", "Estómago", "胃", "Estomac", 1, 32, 44,
     "J-shaped dilatation of the digestive tube in the left upper abdomen."},
    {"Duodenum", "", "Duodenum", "", "Duodeno", "十二指腸", "Duodénum", 1, 38, 46,
     "First part of the small intestine, curving around the head of the pancreas."},
    {"Jejunum", "", "Jejunum", "", "Yeyuno", "空腸", "Jéjunum", 1, 40, 52,
     "Middle part of the small intestine."},
    {"Ileum", "", "Ileum", "", "Íleon", "回腸", "Iléon", 1, 44, 56,
     "Last part of the small intestine, ending at the ileocaecal valve."},
    {"Caecum", "Cecum", "Caecum", "Intestinum caecum", "Ciego", "盲腸", "Cæcum", 1, 50, 56,
     "Blind pouch at the start of the large intestine."},
    {"Vermiform appendix", "Appendix", "Appendix vermiformis", "", "Apéndice vermiforme", "虫垂",
     "Appendice vermiforme", 1, 51, 57, "Narrow blind tube hanging from the caecum."},
    {"Transverse colon", "", "Colon transversum", "", "Colon transverso", "横行結腸",
     "Côlon transverse", 1, 40, 50,
     "Part of the colon crossing the abdomen, hung from the transverse mesocolon."},
    {"Sigmoid colon", "", "Colon sigmoideum", "", "Colon sigmoide", "S状結腸", "Côlon sigmoïde", 1,
     52, 58, "S-shaped part of the colon in the pelvis."},
    {"Rectum", "", "Rectum", "", "Recto", "直腸", "Rectum", 1, 56, 62,
     "Last part of the large intestine before the anal canal."},
    {"Gallbladder", "", "Vesica biliaris", "Vesica fellea", "Vesícula biliar", "胆嚢",
     "Vésicule biliaire", 1, 38, 42,
     "Pear-shaped sac under the liver that stores and concentrates bile."},
    {"Urinary bladder", "", "Vesica urinaria", "", "Vejiga urinaria", "膀胱", "Vessie", 1, 56, 62,
     "Muscular reservoir of urine behind the pubic symphysis."},
    {"Uterus", "Womb", "Uterus", "Metra", "Útero", "子宮", "Utérus", 1, 54, 60,
     "Hollow muscular organ of the female pelvis."},
    {"Meckel diverticulum", "Ileal diverticulum", "Diverticulum ilei", "", "Divertículo de Meckel",
     "メッケル憩室", "Diverticule de Meckel", 3, 48, 54,
     "Remnant of the vitelline duct on the ileum, present in about two per cent of people."},
    {"Right colic flexure", "Hepatic flexure", "Flexura coli dextra", "", "Ángulo cólico derecho",
     "右結腸曲", "Angle colique droit", 2, 40, 48,
     "Bend of the colon under the liver where the ascending colon becomes the transverse colon."},
    {"Piriform recess", "Piriform fossa", "Recessus piriformis", "", "Receso piriforme", "梨状陥凹",
     "Récessus piriforme", 2, 11, 14,
     "Pocket of the laryngopharynx on each side of the laryngeal inlet, where swallowed bones "
     "lodge."},
};
}  // namespace

// The result points at the table instead of copying it. The table has static storage, so the
// pointer stays valid for the whole run and no caller has to free it.
DemoTerms::Category DemoTerms::cavityOrgans() {
  // The division counts the rows at compile time, 23 here. It has to be done in this file, where
  // kTerms is still an array: sizeof applied to the pointer in Category would measure the pointer.
  return {17, kTerms, int(sizeof(kTerms) / sizeof(kTerms[0]))};
}
