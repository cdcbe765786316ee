#pragma once
// The rulers beside the design sheet: white strips with a tick every twelfth of an inch (or two
// millimetres), a long tick every half inch (or centimetre) and the whole inches numbered. The
// ticks face the sheet.
#include "DesignerRules.h"

#include <QWidget>

namespace tamdesk::formdesigner {

class THFrRUL : public QWidget {
public:
    enum class THZPosition { posBottom, posTop };
    explicit THFrRUL(QWidget* parent = nullptr);

    void setPosition(THZPosition position);
    void setUnitOfMeasure(RulerUnit unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    THZPosition position_ = THZPosition::posTop;
    RulerUnit unit_ = RulerUnit::Centimetres;
};

class TVFrRUL : public QWidget {
public:
    enum class TVTPosition { posRight, posLeft };
    explicit TVFrRUL(QWidget* parent = nullptr);

    void setPosition(TVTPosition position);
    void setUnitOfMeasure(RulerUnit unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TVTPosition position_ = TVTPosition::posLeft;
    RulerUnit unit_ = RulerUnit::Centimetres;
};

} // namespace tamdesk::formdesigner
