// The numbers the pictures are drawn around and the scenes place things at:
// the one copy both read. The asset generator parses this file
// (assets/art/common/game_tables.py), so keep every table in the form
//
//     inline constexpr engine::Point name = {x, y};
//     inline constexpr engine::Point name[N] = {{x, y}, ...};   // or engine::Size
//
// with plain decimal numbers; comments may go anywhere. Positions are design
// units for normal resources (the scenes double them for high definition).
#pragma once

#include "engine/base/Geometry.h"

// --- home: the crane truck of the cut-scene, in the truck picture's own
// coordinates (origin at its bottom-left) ---------------------------------

// The two wheels, separate turning sprites: the truck is drawn with empty
// wheel arches here.
inline constexpr engine::Point craneWheelPositions[2] = {{150, 110}, {480, 110}};
// Where the crash smoke comes out: the truck's exhaust.
inline constexpr engine::Point craneSmokePosition = {337, 126};

// --- firefighting and rescue net: the vehicles arriving at the burning house

// Where the chosen vehicle and the ambulance stop, their picture's centre in
// the building's 1027 x 768 layout. The road pictures are drawn so that each
// stands inside the layout's right edge there.
inline constexpr engine::Point arrivalStop = {900, 257};

// --- puzzle: each piece's place on the vehicle outline -------------------
// Indexed vehicle * 5 + (piece - 1), vehicle 0 to 5 and piece 1 to 5. The
// pieces are cut from the vehicle drawing at these rectangles.

// The centre of each piece on the outline, in design coordinates, before the
// right-edge placement.
inline constexpr engine::Point componentPosi[30] = {
    {696.5, 281.5}, {432.5, 177},   {569, 355.5},   {835.5, 412.5}, {887, 233},      // vehicle 0
    {414, 313},     {582, 451.5},   {571, 236},     {882, 232.5},   {910, 403},      // vehicle 1
    {909, 401.5},   {402, 179},     {910, 286},     {624, 326},     {422, 319.5},    // vehicle 2
    {745.5, 476},   {575.5, 288.5}, {942, 352.5},   {798.5, 226.5}, {424.5, 343.5},  // vehicle 3
    {795.5, 439.5}, {471.5, 188},   {759.5, 190},   {557.5, 294},   {803, 249.5},    // vehicle 4
    {794.5, 201},   {763.5, 510},   {458.5, 201.5}, {565, 358.5},   {550, 501.5},    // vehicle 5
};
// The width and height of each piece's drop zone (and of its picture).
inline constexpr engine::Size componentSize[30] = {
    {91, 107},  {187, 144}, {120, 163}, {151, 121}, {106, 216},  // vehicle 0
    {122, 104}, {180, 101}, {120, 196}, {98, 217},  {150, 106},  // vehicle 1
    {154, 107}, {126, 148}, {154, 76},  {218, 210}, {132, 93},   // vehicle 2
    {185, 148}, {109, 221}, {108, 165}, {233, 241}, {117, 169},  // vehicle 3
    {193, 181}, {171, 166}, {191, 170}, {89, 218},  {332, 169},  // vehicle 4
    {229, 194}, {205, 262}, {231, 193}, {124, 115}, {168, 139},  // vehicle 5
};

// --- doctor: the child and the pictures laid over it, in the content
// layer's coordinates; each overlay picture is drawn centred on its point ---

inline constexpr engine::Point patientPosition = {528.5, 376.5};
inline constexpr engine::Point eye1Position = {460, 480};
inline constexpr engine::Point eye2Position = {598, 480};
inline constexpr engine::Point stabPosition = {555, 299.5};
inline constexpr engine::Point bruisedPosition = {537, 501};
inline constexpr engine::Point bruisePosition = {477.5, 422};
inline constexpr engine::Point scarPosition = {609.5, 416.5};
inline constexpr engine::Point xrayToolPosition = {624, 278};
// The x-ray film's box: the target of the x-ray and the bandage, which keeps
// this size when the film's picture is missing.
inline constexpr engine::Size xrayToolSize = {80, 100};
// Where the pliers picture is laid while it pulls the splinter out of the stab.
inline constexpr engine::Point pliersPosition = {605, 310};

// Per child kind, indexed kind - 1 (kind 1 or 2, gameData's child).
inline constexpr engine::Point mouthPositions[2] = {{530, 390}, {535, 380}};
inline constexpr engine::Point thermometerPositions[2] = {{480, 350}, {480, 350}};
inline constexpr engine::Point bandagePositions[2] = {{640, 275}, {640, 275}};
