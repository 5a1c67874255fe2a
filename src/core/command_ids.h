// The command ids of the menu "MorvMenu", its popups and the accelerators:
// the one place their numbers are written. The resource tables, the
// dispatcher, the pattern-format table and the windows that gray, check or
// handle an item all name them from here.
#pragma once

namespace core {

// ---------------------------------------------------------------- File
inline constexpr int kIdRecentFile1 = 211;  // 211..214: the recent-file items
// Item n has the id 210 + n, so 213 is the third. 212 and 213 have no names here but are taken.
inline constexpr int kIdRecentFile4 = 214;
// The open commands are no single range: they hold 643..648, 656, 1370, 1371 and 1373, and the
// numbers do not follow the order of the list. Test for them one by one or through a table.
inline constexpr int kIdOpenGdf = 643;
inline constexpr int kIdOpenBrukerTxt = 656;
inline constexpr int kIdOpenUxd = 1373;
inline constexpr int kIdOpenUdf = 644;
inline constexpr int kIdOpenXrdml = 648;
inline constexpr int kIdOpenXy = 645;
inline constexpr int kIdOpenStd = 646;
inline constexpr int kIdOpenChi = 647;
inline constexpr int kIdOpenXUnderscoreY = 1370;
inline constexpr int kIdOpenCif = 1371;
inline constexpr int kIdSavePatternPopup = 582;
inline constexpr int kIdSaveGdf = 649;
inline constexpr int kIdSaveXy = 650;
inline constexpr int kIdSaveXyw = 651;
inline constexpr int kIdSaveStd = 652;
// Sits among open commands, 1371 and 1373 on either side, so a range test over 1370..1374 would
// mix opening with saving.
inline constexpr int kIdSaveCif = 1372;
inline constexpr int kIdSaveFittedPattern = 578;
inline constexpr int kIdOpenSumFile = 1160;
inline constexpr int kIdAddToSumFile = 1161;
inline constexpr int kIdEditSumFile = 1162;
inline constexpr int kIdCloseSumFile = 1163;
// Below 583, as are 578, 582 and the recent files, and so outside the hand-over to the active
// child that starts at kIdSaveNotes. The number given to a new command therefore also decides how
// the frame routes it.
inline constexpr int kIdPrintReport = 579;
inline constexpr int kIdSaveNotes = 583;  // from here up the frame hands commands to the active child
inline constexpr int kIdSaveNotesAs = 584;
inline constexpr int kIdPrint = 585;
inline constexpr int kIdAbout = 586;
inline constexpr int kIdExit = 587;

// ---------------------------------------------------------------- Edit notes
inline constexpr int kIdEditNotesPopup = 599;
// Separate from kIdUndo, 635, which belongs to the Modify group; the two must not be swapped in a
// handler or an accelerator.
inline constexpr int kIdUndoNotes = 600;
inline constexpr int kIdCut = 610;
inline constexpr int kIdCopy = 611;
inline constexpr int kIdPaste = 612;
inline constexpr int kIdDelete = 613;
inline constexpr int kIdSoftInterrupt = 614;  // Ctrl+I: no menu item

// ---------------------------------------------------------------- Settings
inline constexpr int kIdInfo = 1201;
// Lies inside the Modify numbers, between kIdConvert, 622, and kIdEditPattern, 624, so 623 is not
// free for a new Modify command.
inline constexpr int kIdWavelength = 623;
inline constexpr int kIdXGrid = 1355;
inline constexpr int kIdYGrid = 1356;
// Same order as the axis units 1 to 3 of core/axis_units.h: id - 1051 is the unit, so 1053 gives
// 2, the d axis. Renumbering one of the three breaks that match.
inline constexpr int kIdTwotheta = 1052;  // 1052..1054: two-theta, d, Q
inline constexpr int kIdDValues = 1053;
inline constexpr int kIdQValues = 1054;
inline constexpr int kIdLinear = 1056;  // 1056, 1057: linear, logarithmic
inline constexpr int kIdLogarithmic = 1057;
// Follows the linear and logarithmic pair directly but is not a third choice of it; a radio group
// over the scale has to end at 1057.
inline constexpr int kIdScalingIntervals = 1058;
inline constexpr int kIdDebugMode = 1206;

// ---------------------------------------------------------------- Scripts
inline constexpr int kIdCreateScript = 661;
inline constexpr int kIdOpenScript = 662;
inline constexpr int kIdEditScript = 663;
inline constexpr int kIdRunScript = 664;

// ---------------------------------------------------------------- Modify
inline constexpr int kIdModifyPopup = 616;
// This and the next id run against the order of the list, 697 before 696.
inline constexpr int kIdAutoDivergence = 697;
inline constexpr int kIdAlpha2Stripping = 696;
inline constexpr int kIdCylinderAbsorption = 1351;
inline constexpr int kIdFlatPlateAbsorption = 1352;
inline constexpr int kIdZeroShift = 615;
inline constexpr int kIdTruncate = 617;
inline constexpr int kIdExcludedRegions = 692;
inline constexpr int kIdAddPolynomial = 618;
// The highest id of the file, and kLastCommandId is defined by it. A command numbered above 1410
// has to take over that role, or it falls outside the dispatcher's range.
inline constexpr int kIdLpCorrections = 1410;
inline constexpr int kIdScale = 619;
inline constexpr int kIdSmooth = 620;
inline constexpr int kIdSavitzkyGolay = 621;
inline constexpr int kIdChebyshevFit = 695;
inline constexpr int kIdConvert = 622;
inline constexpr int kIdEnergyToAngle = 1381;
inline constexpr int kIdAngleToEnergy = 1382;
inline constexpr int kIdFourierForward = 654;
inline constexpr int kIdFourierBackward = 655;
inline constexpr int kIdCalibrate = 698;
inline constexpr int kIdEditPattern = 624;
inline constexpr int kIdAddProfileFunction = 1390;
inline constexpr int kIdUndo = 635;

// ---------------------------------------------------------------- Multiple pattern
inline constexpr int kIdMultiplePatternPopup = 924;
inline constexpr int kIdOpenExtraPopup = 925;
// Each format that File opens has a second id here for an extra pattern, but with no fixed offset:
// GDF goes from 643 to 926, a step of 283, XY from 645 to 929, a step of 284, and Bruker text from
// 656 to 657. The pairs have to be listed, not computed.
inline constexpr int kIdOpenExtraGdf = 926;
inline constexpr int kIdOpenExtraBrukerTxt = 657;
inline constexpr int kIdOpenExtraUxd = 1374;
inline constexpr int kIdOpenExtraUdf = 927;
inline constexpr int kIdOpenExtraXrdml = 928;
inline constexpr int kIdOpenExtraXy = 929;
inline constexpr int kIdOpenExtraChi = 942;
inline constexpr int kIdOpenExtraStd = 930;
inline constexpr int kIdOpenExtraXUnderscoreY = 941;
inline constexpr int kIdOpenExtraCif = 931;
inline constexpr int kIdDisplacePattern = 939;
inline constexpr int kIdCloseExtraPopup = 932;
// The pattern number is id - 932, so 935 closes pattern 3. 932 itself is the popup and 937 adds a
// pattern, so both ends of the range matter.
inline constexpr int kIdClosePattern1 = 933;  // 933..936: patterns 1..4
inline constexpr int kIdClosePattern2 = 934;
inline constexpr int kIdClosePattern3 = 935;
inline constexpr int kIdClosePattern4 = 936;
inline constexpr int kIdAddPattern = 937;
inline constexpr int kIdFitPattern = 938;
// Differs by one letter from kIdSaveFittedPattern, 578, of the File group; the compiler accepts
// either, so check which one is meant.
inline constexpr int kIdSaveFittedPatterns = 940;

// ---------------------------------------------------------------- Background
inline constexpr int kIdBackgroundPopup = 590;
// Five formats only, 1190..1194, in the order GDF, UDF, XRDML, XY, STD. The next number, 1195, is
// a Plot command, kIdPlotPatternBackground.
inline constexpr int kIdBackgroundGdf = 1190;
inline constexpr int kIdBackgroundUdf = 1191;
inline constexpr int kIdBackgroundXrdml = 1192;
inline constexpr int kIdBackgroundXy = 1193;
inline constexpr int kIdBackgroundStd = 1194;
// The numbers 690..698 are shared: 690 and 691 belong here, while 692 and 695..698 belong to
// Modify.
inline constexpr int kIdRefinedBackground = 690;
inline constexpr int kIdScaleBackground = 595;
inline constexpr int kIdScaleToInterval = 596;
inline constexpr int kIdSubtractBackground = 691;
inline constexpr int kIdCrystallinity = 589;
inline constexpr int kIdSaveBackground = 1196;
inline constexpr int kIdClearBackground = 591;
inline constexpr int kIdAutoSubtract = 598;
inline constexpr int kIdAutoSubtractOptions = 597;

// ---------------------------------------------------------------- Peak search
inline constexpr int kIdPeakSearchPopup = 625;
inline constexpr int kIdPeakSearch = 626;
// Numbered after the manual search, 627, though listed before it.
inline constexpr int kIdPeakSearchOptions = 629;
inline constexpr int kIdManualSearch = 627;
inline constexpr int kIdPrintPeaks = 630;
inline constexpr int kIdSavePeaks = 631;
inline constexpr int kIdLoadPeaks = 632;
inline constexpr int kIdEditPeaks = 633;
inline constexpr int kIdClearPeaks = 634;

// ---------------------------------------------------------------- Peak fit
inline constexpr int kIdPeakFitPopup = 680;
// Search and options alternate from here: 681 and 682 for the single peak, 683 and 684 for all
// peaks.
inline constexpr int kIdFitSinglePeak = 681;
inline constexpr int kIdSinglePeakOptions = 682;
inline constexpr int kIdFitAllPeaks = 683;
inline constexpr int kIdAllPeaksOptions = 684;
inline constexpr int kIdGeneralPeakFit = 710;
inline constexpr int kIdSavePeakFit = 711;
inline constexpr int kIdLoadPeakFit = 712;
inline constexpr int kIdEditPeakFit = 713;
// Just below the run 710..717 of the other whole-fit commands, so a range starting at 710 leaves
// printing out.
inline constexpr int kIdPrintPeakFit = 709;
inline constexpr int kIdViewFitOutput = 717;
inline constexpr int kIdClearPeakFit = 714;
inline constexpr int kIdShowProfiles = 715;
inline constexpr int kIdSaveProfiles = 716;
inline constexpr int kIdPlotFwhm = 685;
inline constexpr int kIdPlotPeakShape = 686;
inline constexpr int kIdPlotParticleSize = 687;
inline constexpr int kIdWilliamsonHall = 688;

// ---------------------------------------------------------------- Index
inline constexpr int kIdIndexPopup = 670;
inline constexpr int kIdTreor90 = 671;
inline constexpr int kIdIto = 672;
inline constexpr int kIdViewIndexOutput = 675;
inline constexpr int kIdPlotTreorSolutions = 676;
// Not next to its TREOR counterpart, 676: the unit cell refinement holds 677 between them, so the
// two plots cannot be tested as a range.
inline constexpr int kIdPlotItoSolutions = 678;
inline constexpr int kIdUnitCellRefinement = 677;

// ---------------------------------------------------------------- Plot
inline constexpr int kIdPlotPopup = 637;
inline constexpr int kIdFullPattern = 638;
inline constexpr int kIdPlotPattern = 639;
inline constexpr int kIdPlotBackground = 640;
inline constexpr int kIdPlotDifference = 641;
inline constexpr int kIdPlotCalculated = 642;
// Taken from the background numbers; a range over 638..642 covers the other plot commands but
// misses this one.
inline constexpr int kIdPlotPatternBackground = 1195;

// ---------------------------------------------------------------- Window
inline constexpr int kIdTileVertical = 700;
inline constexpr int kIdTileHorizontal = 701;
inline constexpr int kIdCascade = 702;
inline constexpr int kIdArrangeIcons = 703;

// The dispatcher's range: the lowest and the highest of its ids.
inline constexpr int kFirstCommandId = kIdRecentFile1;
// Both ends are inclusive. Being in the range does not make a number a command: 215..577 lies
// within it and has no id here, so the dispatcher still needs a case for unknown ids.
inline constexpr int kLastCommandId = kIdLpCorrections;

}  // namespace core
