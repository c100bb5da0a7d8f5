/*
 * Registers the compiled-in resources through Qt's Q_INIT_RESOURCE macro.
 */
#include "common/resources.h"

#include <QtGlobal>

void initKorvaneResources() { Q_INIT_RESOURCE(resources); }
