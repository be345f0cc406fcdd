/*
 * Builds the second group of models, reflective ones first, then textured ones, and ends it with
 * the colour chooser.
 */
#include "effects/shape/objects/ReflectiveModel2Effect.h"

VANTOR_REGISTER_CLASS(ReflectiveModel2Effect, ReflectiveModelEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&ReflectiveModel2Effect::multiEffectList));

EffectList ReflectiveModel2Effect::multiEffectList(const std::string&) {
    EffectList list;
    for (const Model* model : {&tetrahedronModel(), &starModel(), &heartModel(), &carModel(), &dolphinModel(),
                               &appleModel(), &pawnModel(), &cocktailGlassModel(), &greatDodecahedronModel(),
                               &stellatedDodecahedronModel()})
        list.push_back(std::make_shared<ReflectiveModel2Effect>(*model, true));
    for (const Model* model :
         {&tetrahedronModel(), &stellatedDodecahedronModel(), &greatDodecahedronModel(), &starModel()})
        list.push_back(std::make_shared<ReflectiveModel2Effect>(*model, false));
    // Starts at colour 1, so the first pick of the chooser tints the group with the table's second
    // entry.
    auto chooser = std::make_shared<ReflectiveModel2Effect>(tetrahedronModel(), true, 1);
    list.push_back(chooser);
    // There is one slot for both model groups, so this replaces the chooser of a group made
    // earlier.
    ReflectiveModelEffect::adoptColourChooser(chooser);
    return list;
}
