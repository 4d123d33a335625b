/*
 * Gathers the category tables into one list, muscles first, spaces last.
 */
#include "Terms.h"

QList<DemoTerms::Category> DemoTerms::allCategories() {
  return {muscles(),  tendons(), fasciae(), bones(),       joints(),       nerves(),
          arteries(), veins(),   ducts(),   solidOrgans(), cavityOrgans(), spaces()};
}
