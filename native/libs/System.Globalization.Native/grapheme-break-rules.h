/*
 * Rule sets of the grapheme-cluster break iterator that string searches use:
 * the current one, and a simpler one for ICU versions that reject it.
 */
#pragma once

#include <unicode/utypes.h>

// Every statement ends with a blank and a newline.
inline constexpr UChar kGraphemeRules[] =
    u"!!quoted_literals_only; \n"
    u"$CR          = [\\p{Grapheme_Cluster_Break = CR}]; \n"
    u"$LF          = [\\p{Grapheme_Cluster_Break = LF}]; \n"
    u"$Control     = [[\\p{Grapheme_Cluster_Break = Control}]]; \n"
    u"$Extend      = [[\\p{Grapheme_Cluster_Break = Extend}]]; \n"
    u"$ZWJ         = [\\p{Grapheme_Cluster_Break = ZWJ}]; \n"
    u"$Regional_Indicator = [\\p{Grapheme_Cluster_Break = Regional_Indicator}]; \n"
    u"$Prepend     = [\\p{Grapheme_Cluster_Break = Prepend}]; \n"
    u"$SpacingMark = [\\p{Grapheme_Cluster_Break = SpacingMark}]; \n"
    u"$Virama      = [\\p{Gujr}\\p{sc=Telu}\\p{sc=Mlym}\\p{sc=Orya}\\p{sc=Beng}\\p{sc=Deva}&\\p{Indic_Syllabic_Category=Virama}]; \n"
    u"$LinkingConsonant = [\\p{Gujr}\\p{sc=Telu}\\p{sc=Mlym}\\p{sc=Orya}\\p{sc=Beng}\\p{sc=Deva}&\\p{Indic_Syllabic_Category=Consonant}]; \n"
    u"$ExtCccZwj   = [[\\p{gcb=Extend}-\\p{ccc=0}] \\p{gcb=ZWJ}]; \n"
    u"$L           = [\\p{Grapheme_Cluster_Break = L}]; \n"
    u"$V           = [\\p{Grapheme_Cluster_Break = V}]; \n"
    u"$T           = [\\p{Grapheme_Cluster_Break = T}]; \n"
    u"$LV          = [\\p{Grapheme_Cluster_Break = LV}]; \n"
    u"$LVT         = [\\p{Grapheme_Cluster_Break = LVT}]; \n"
    u"$Extended_Pict = [:ExtPict:]; \n"
    u"!!chain; \n"
    u"!!lookAheadHardBreak; \n"
    u"$L ($L | $V | $LV | $LVT); \n"
    u"($LV | $V) ($V | $T); \n"
    u"($LVT | $T) $T; \n"
    u"[^$Control $CR $LF] ($Extend | $ZWJ); \n"
    u"[^$Control $CR $LF] $SpacingMark; \n"
    u"$Prepend [^$Control $CR $LF]; \n"
    u"$LinkingConsonant $ExtCccZwj* $Virama $ExtCccZwj* $LinkingConsonant; \n"
    u"$Extended_Pict $Extend* $ZWJ $Extended_Pict; \n"
    u"^$Prepend* $Regional_Indicator $Regional_Indicator / $Regional_Indicator; \n"
    u"^$Prepend* $Regional_Indicator $Regional_Indicator; \n"
    u".; \n";

// For ICU versions that reject the statements above.
inline constexpr UChar kGraphemeRulesFallback[] =
    u"$CR          = [\\p{Grapheme_Cluster_Break = CR}]; \n"
    u"$LF          = [\\p{Grapheme_Cluster_Break = LF}]; \n"
    u"$Control     = [\\p{Grapheme_Cluster_Break = Control}]; \n"
    u"$Extend      = [\\p{Grapheme_Cluster_Break = Extend}]; \n"
    u"$SpacingMark = [\\p{Grapheme_Cluster_Break = SpacingMark}]; \n"
    u"$Regional_Indicator = [\\p{Grapheme_Cluster_Break = Regional_Indicator}]; \n"
    u"$L       = [\\p{Grapheme_Cluster_Break = L}]; \n"
    u"$V       = [\\p{Grapheme_Cluster_Break = V}]; \n"
    u"$T       = [\\p{Grapheme_Cluster_Break = T}]; \n"
    u"$LV      = [\\p{Grapheme_Cluster_Break = LV}]; \n"
    u"$LVT     = [\\p{Grapheme_Cluster_Break = LVT}]; \n"
    u"!!chain; \n"
    u"!!forward; \n"
    u"$L ($L | $V | $LV | $LVT); \n"
    u"($LV | $V) ($V | $T); \n"
    u"($LVT | $T) $T; \n"
    u"$Regional_Indicator $Regional_Indicator; \n"
    u"[^$Control $CR $LF] $Extend; \n"
    u"[^$Control $CR $LF] $SpacingMark; \n"
    u"!!reverse; \n"
    u"($L | $V | $LV | $LVT) $L; \n"
    u"($V | $T) ($LV | $V); \n"
    u"$T ($LVT | $T); \n"
    u"$Regional_Indicator $Regional_Indicator; \n"
    u"$Extend      [^$Control $CR $LF]; \n"
    u"$SpacingMark [^$Control $CR $LF]; \n"
    u"!!safe_reverse; \n"
    u"!!safe_forward; \n";
