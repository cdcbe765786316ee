#pragma once
// Lets Money travel in QVariant (report fields, item models); Money.h itself stays free of Qt.
#include "core/Money.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tamdesk::db::Money)
