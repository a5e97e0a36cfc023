#include "TestSupport.h"

#include "ErrorLog.h"
#include "FigureTypeRegistry.h"
#include "KeyState.h"
#include "MultiLanguage.h"
#include "Settings.h"
#include "WorkState.h"

#include <cmath>

void TModelTest::SetUp() {
    ErrorLog().Reset();
    Settings().Reset();
    MultiLang().Reset();
    WorkState().Reset();
    KeyState().Reset();
    FigureTypes().Reset();
    ErrorLog().MessageSink = [this](const QString& AText) { Messages << AText; };
}

void TModelTest::TearDown() { ErrorLog().Reset(); }

testing::AssertionResult PointNear(TPointF APoint, double AX, double AY, double ATolerance) {
    if (std::abs(APoint.X - AX) <= ATolerance && std::abs(APoint.Y - AY) <= ATolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << APoint.X << ", " << APoint.Y << ") is not within " << ATolerance
                                       << " of (" << AX << ", " << AY << ")";
}
