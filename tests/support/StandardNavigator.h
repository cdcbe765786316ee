#pragma once
// The look of a form that keeps the kit navigator as it comes: all ten buttons, Refresh included,
// with the kit's own hints, whatever the language. With TAMDESK_SNAPSHOT_DIR set, the form is also
// saved there as a PNG image.
#include "ModuleFixture.h"

#include "kit/DBNavigator.h"

#include <QDir>
#include <QToolButton>

namespace tamdesk::test {

inline void expectStandardNavigator(QWidget* form, int language)
{
    using kit::TDBNavigator;
    const TDBNavigator standard;
    EXPECT_EQ(standard.button(TDBNavigator::Button::Refresh)->toolTip(), "Refresh data");
    auto* navigator = child<TDBNavigator>(form, "DBNavigator1");
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i) {
        const auto which = static_cast<TDBNavigator::Button>(i);
        EXPECT_EQ(navigator->button(which)->toolTip(), standard.button(which)->toolTip()) << language << " " << i;
        EXPECT_TRUE(navigator->button(which)->isVisibleTo(navigator)) << language << " " << i;
    }
    if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
        form->grab().save(QDir(snapshots).filePath(QStringLiteral("%1_%2.png").arg(form->objectName()).arg(language)));
}

} // namespace tamdesk::test
