/*
 * Builds the status line's texts and the window title from what it is passed; no state is kept
 * between calls. The frame text gives the edit frame's background and, when wanted, its camera.
 * The figure and segment texts describe a single selected figure or one of its segments. Frame
 * times are the tween counts summed and turned into "min:sec.ms". Long names are shortened,
 * numbers get 1 to 4 digits, and angles are shown in degrees.
 */
#include "session/StatusTexts.h"

#include "model/app/MultiLanguage.h"
#include "model/core/Common.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A name cut to its first 10 characters and ".." when longer than 12.
QString Shortened(const QString& AName) {
    // For example, a 13-character name becomes its first 10 characters and "..", 12 in all; a
    // 12-character name stays whole.
    return AName.size() > 12 ? AName.left(10) + ".." : AName;
}

QString Number(double AValue, int ADigits) {
    // Digits are kept to 1–4, so a precision of 6 shows 4.
    return FormatNumber(std::clamp(ADigits, 1, 4), AValue);
}

QString Degrees(double ARadians, int ADigits) {
    // For example, Pi/2 radians shows as 90.
    return Number(ARadians * 180 / Pi, ADigits);
}

// A caption used inside the status line: lower case, except where the
// language writes its nouns with a capital.
QString InLine(TPhraseType APhrase) {
    const QString Text = Phrase(APhrase);
    // German captions keep their capitals; those of other languages are lowered.
    return MultiLang().Locale.language() == QLocale::German ? Text : Text.toLower();
}
} // namespace

QString FrameStatusText(const TProject& AProject, const TFigures& AEditFrame, bool AShowCamera) {
    // Any blend ratio above 0 shows the blended caption instead of a background's name.
    QString Text =
        Phrase(TPhraseType::MBackCap) + ": " +
        (AEditFrame.BackgroundRatio() > 0 ? Phrase(TPhraseType::MBackBlended)
                                          : Shortened(AProject.Backgrounds.Name(AEditFrame.Background())));
    const TCamera& Camera = AEditFrame.Camera;
    // The camera part is left out only when it is not asked for and the camera is at its default.
    if (!AShowCamera && Camera.IsDefault())
        return Text;
    Text += "       " + Phrase(TPhraseType::MStatusCamera) + ": ";
    if (Camera.IsDefault())
        return Text + Phrase(TPhraseType::MStatusDefault);
    // The position shown is Pos plus half the animation size: in a 640-wide animation, Pos.X of
    // -20 shows x 300.
    return Text + "x " + Number(AProject.Doc.AnimWidth / 2.0 + Camera.Pos.X, 1) + ", y " +
           Number(AProject.Doc.AnimHeight / 2.0 + Camera.Pos.Y, 1) + ", " + InLine(TPhraseType::BSegAngle) +
           ' ' + Degrees(Camera.Angle, 1) + ", " + InLine(TPhraseType::MUndoScale) + ' ' +
           Number(Camera.Scale, 2);
}

QString FigureStatusText(const TProject& AProject, const TFigures& AEditFrame, int APrecision,
                         QString* ATypeName) {
    const int Selected = AEditFrame.NumSelected();
    // Nothing selected gives an empty text; several give just their count.
    if (Selected == 0)
        return {};
    if (Selected > 1)
        return Phrase(TPhraseType::MStatusFigure) + ": " + QString::number(Selected) + ' ' +
               Phrase(TPhraseType::MStatusSelected);
    // With exactly one selected, EditSelected[0] is its index in Figures.
    const TFigure& Figure = AEditFrame.Figures[AEditFrame.EditSelected[0]];
    const QString& Name = AProject.FigureTypes.Name(Figure.FigType());
    // The caller may ask for the full name, which is not shortened.
    if (ATypeName)
        *ATypeName = Name;
    return Phrase(TPhraseType::MStatusFigure) + ": " + Shortened(Name) + ",  id " +
           QString::number(Figure.ID) + ",  " + Phrase(TPhraseType::BZOrder) + ' ' +
           QString::number(Figure.DrawOrderIdx + 1) + ",  x " +
           Number(Figure.FigVertices[0].Point.X, APrecision) + ", y " +
           Number(Figure.FigVertices[0].Point.Y, APrecision);
}

QString SegmentStatusText(const TFigures& AEditFrame, int16_t ASeg, int APrecision) {
    // Only one selected figure and a segment index of 0 or more give a text.
    if (AEditFrame.NumSelected() != 1 || ASeg < 0)
        return {};
    const TFigure& Figure = AEditFrame.Figures[AEditFrame.EditSelected[0]];
    // An index past the figure's segments gives an empty text rather than reading past the end.
    if (ASeg >= int(Figure.FigSegments.size()))
        return {};
    const TFigSegment& Pose = Figure.FigSegments[ASeg];
    const TSegmentKind Kind = Figure.Type().Segments[ASeg].Kind;
    QString Text = "Segment: " + Phrase(TPhraseType::BSegAngle) + ' ' + Degrees(Pose.Angle, APrecision);
    // Only line and squareLine segments show a bend.
    if (Kind == TSegmentKind::line || Kind == TSegmentKind::squareLine)
        Text += ",  " + Phrase(TPhraseType::BSegBend) + ' ' + Degrees(Pose.Bend, APrecision);
    return Text + ",  " + Phrase(TPhraseType::BSegLength) + ' ' + Number(Pose.Length, APrecision);
}

QString FrameTimeText(const TDocument& ADoc, int AFrameNumber) {
    const TFrameSequence& Frames = ADoc.Frames;
    int64_t Total = 0;
    // Tweens of the frames before AFrameNumber are summed, at most all frames; 3 frames of tween 2
    // at rate 12 give 6*1000/12 = 500 ms. A rate below 1 is treated as 1.
    const int Upto = std::min<int>(AFrameNumber, int(Frames.size()));
    for (int F = 0; F < Upto; ++F)
        Total += Frames[F]->FrameTween();
    return DurationText(Total * 1000 / std::max(ADoc.FrameRate, 1));
}

QString LegacyDurationText(const TDocument& ADoc) {
    int64_t Ticks = 0;
    for (const auto& Frame : ADoc.Frames)
        Ticks += Frame->FrameTween();
    // Here every frame counts, and each tween lasts PlayInterval milliseconds.
    return DurationText(Ticks * ADoc.PlayInterval);
}

QString PlayRateText(int AInterval) {
    // For example, an interval of 40 gives "25.0 fps"; an interval below 1 counts as 1.
    return QString::number(1000.0 / std::max(AInterval, 1), 'f', 1) + QStringLiteral(" fps");
}

QString DurationText(int64_t Ms) {
    // For example, 83500 ms gives "01:23.500"; minutes are padded to two digits but may run
    // longer.
    return QStringLiteral("min:sec.ms  %1:%2.%3")
        .arg(Ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(Ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(Ms % 1000, 3, 10, QLatin1Char('0'));
}

QString WindowTitleText(bool ASaved, const QString& AMvxPath, const QString& AProgram, bool AExporting) {
    const QString Name =
        AMvxPath.isEmpty() ? Phrase(TPhraseType::MFileUntitled) : QFileInfo(AMvxPath).completeBaseName();
    const QString Running =
        AExporting ? QStringLiteral(" (%1)").arg(Phrase(TPhraseType::MExportRunning)) : QString();
    // An unsaved animation gets a leading "*"; without a path the untitled caption stands in as
    // the name.
    return (ASaved ? QString() : QStringLiteral("*")) + Name + QStringLiteral(" - ") + AProgram + Running;
}
