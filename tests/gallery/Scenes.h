#pragma once

// The scenes the gallery programs open: shared, so that the windows people look
// at and the guide's pictures show the same.

class TMainForm;

// Shows the window at that size, its questions asked in message boxes.
void ShowWindow(TMainForm& AForm, int AWidth, int AHeight);
// A dozen stored frames of a figure walking to the right, the first figure selected.
void PoseWalk(TMainForm& AForm);
// The figure builder open on a figure of circles, bent lines, a filled polygon
// and a picture, with the highlight on, at twice the size.
void OpenBuilderScene(TMainForm& AForm);
