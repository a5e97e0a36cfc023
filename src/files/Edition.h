#pragma once

// Which program reads and writes: the editor, or its earlier edition, which
// opens versions 2 to 4 only, keeps each frame's count as the ticks it is held
// (the editor splits such frames), keeps the play interval in milliseconds and
// writes version 4 with the backgrounds and the sprites of image segments.
enum class TEdition { Current, Legacy };
