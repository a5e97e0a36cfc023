#pragma once

// Controls that the export options windows share.

class QComboBox;
class QDialog;
class QDialogButtonBox;

// "No Smoothing", "Smooth Edges" and "Smooth Sprites", in TSmoothing's order.
QComboBox* MakeSmoothComboBox(QDialog* AParent);
// Export and Cancel, accepting and rejecting ADialog.
QDialogButtonBox* MakeExportButtons(QDialog* ADialog);
