/*
 * Builds a promoted entry by moving both arguments into its fields.
 */
#include "services/promo/GameInit.h"

#include <utility>

GameInit::GameInit(std::string linkNew, eng::SpritePtr sprite) : link(std::move(linkNew)), imgShow(std::move(sprite)) {}
