#pragma once
// The limits of the methods and the published relations the design checks
// measure a run against, in one place: the checks, the notes and tooltips of
// the fields, the report and the manual all name these values, and a test
// holds the manual to them.

namespace brolk::pages::limits {

// ---- The divergent basin --------------------------------------------------

// Its empirical relations were derived for Fr₁ = α·q₁²/(g·h₁³) up to 35 and
// for a narrow inflow, b₁/h₁ below 4 (the notes "(<=35)", "(<4)" beside the
// fields).
inline constexpr double kDivergentFr1 = 35;
inline constexpr double kDivergentB1H1 = 4;

// A supercritical jet spreads sideways by about 1 : 3·Fr (Fr = v/√(g·y) of the
// inflow): walls that flare faster leave the flow (FHWA Hydraulic Engineering
// Circular No. 14, "Hydraulic Design of Energy Dissipators for Culverts and
// Channels", chapter 8.1, eq. 8.3: the basin width limited to the width the
// jet flares to naturally, tan θ = 1/(3·Fr)). The wall angle ε is too wide
// where tan ε > 1/(kJetSpread·Fr).
inline constexpr double kJetSpread = 3;

// ---- The jump by its Froude number Fr = q₁/√(g·h₁³) ------------------------

// USBR Engineering Monograph No. 25 (A. J. Peterka, "Hydraulic Design of
// Stilling Basins and Energy Dissipators", 1958/1978), Section 1, the forms
// of the jump: undular up to 1.7, weak 1.7–2.5, oscillating 2.5–4.5, steady
// 4.5–9, strong above 9.
inline constexpr double kUndular = 1.7;
inline constexpr double kWeak = 2.5;
inline constexpr double kOscillating = 4.5;
inline constexpr double kStrong = 9;

// The length of the free jump on a horizontal floor after the same monograph
// (Section 1, the curve of the length of jump in terms of the sequent depth
// of the jumps on a horizontal floor, Basin I): about 6.1·h₂ over the steady
// and the strong jump, Fr from 4.5 to 13. The monograph itself could not be
// reached: the value 6.1·y₂ with its range 4.5 < Fr₁ < 13 is confirmed only
// by a source that cites it ("USBR"), textbooks give about 6·y₂ for
// 4 < Fr₁ < 20; the number of the figure is not confirmed, and the texts
// name the monograph without it.
inline constexpr double kUsbrLength = 6.1;
inline constexpr double kUsbrLengthFrom = 4.5;
inline constexpr double kUsbrLengthTo = 13;

// The length of the free jump after Smetana (1934): L = 6·(h₂ − h₁).
inline constexpr double kSmetanaLength = 6;

// The velocity entering the basin above which chute blocks, baffle piers and
// sills cavitate: 60 ft/s ≈ 18 m/s, the limit of the basin with baffle piers
// (Basin III) of the same monograph (Section 3; above it Basin II, without
// baffle piers).
inline constexpr double kBaffleVelocity = 18;
inline constexpr double kBaffleVelocityFtS = 60;

// ---- The submergence σ = (hd + d)/h₂ ---------------------------------------

// Below 1 the jump need not stay in the basin; the usual margin is 1.05 to
// 1.20; above 1.5 the basin is unusually deep.
inline constexpr double kSigmaLeast = 1.00;
inline constexpr double kSigmaMargin = 1.05;
inline constexpr double kSigmaUsual = 1.20;
inline constexpr double kSigmaHigh = 1.5;

// ---- Coefficients -----------------------------------------------------------

// φ in (0, 1]; α at least 1 and not above 2; β at least 1 and not above 1.5.
inline constexpr double kPhiMost = 1;
inline constexpr double kAlphaLeast = 1;
inline constexpr double kAlphaMost = 2;
inline constexpr double kBetaLeast = 1;
inline constexpr double kBetaMost = 1.5;

} // namespace brolk::pages::limits
