#pragma once

// What goes into the scene from outside the frame: figures from the selector,
// backgrounds (a picture, a colour, or one chosen from the selector) and sprites.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <vector>

class TActionTable;
class TBackgroundColorForm;
class TBackgroundSelectorForm;
class TFigureSelectorForm;

class TSceneryCommands : public QObject {
    Q_OBJECT
public:
    explicit TSceneryCommands(const TMainParts& AParts);

    // Add Figure (F): the stock figure, or the selector when the project has types of its own.
    void AddFigure();
    // Background (B): the selector, or a message when only the plain background is loaded.
    void ChooseBackground();
    // Set Background Colour.
    void BackgroundColour();

    void Contribute(TActionTable& ATable);
    std::vector<QWidget*> Selectors() const;

    TFigureSelectorForm* FigureSelector;
    TBackgroundSelectorForm* BackgroundSelector;
    TBackgroundColorForm* BackgroundColorForm;

private:
    const TMainParts& FParts;
};
