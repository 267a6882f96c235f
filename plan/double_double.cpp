// The elementary functions of double-double numbers. None calls the C
// library's exp or log, whose last bits differ between C libraries: the
// first guesses of the logarithms are series in doubles written here, and
// what the C library is asked for (frexp, ilogb, ldexp, floor) is exact.
#include "plan/double_double.h"

#include <algorithm>

namespace savings::plan {

namespace {

// log 2 as three doubles, for the reduction of large arguments.
constexpr double kLn2High = 0.6931471805599453;
constexpr double kLn2Middle = 2.3190468138462996e-17;
constexpr double kLn2Low = 5.707708438416212e-34;

// log 2/64 in three parts (log 2's, scaled exactly).
constexpr double kStepHigh = kLn2High / 64;
constexpr double kStepMiddle = kLn2Middle / 64;
constexpr double kStepLow = kLn2Low / 64;

// 2^(j/64) and 2^(j/64) − 1 for j = −32 to 31, each the pair of doubles
// nearest it (60-digit arithmetic).
struct PowerOfTwo {
  DoubleDouble value;
  DoubleDouble minus_one;
};
constexpr PowerOfTwo kPowersOfTwo[64] = {
    {{0.7071067811865476, -4.833646656726457e-17},
     {-0.2928932188134525, 7.174684663993261e-18}},  // j = -32
    {{0.714806669195985, -6.0158212445268276e-18},
     {-0.285193330804015, -6.0158212445268276e-18}},  // j = -31
    {{0.7225904034885233, -1.5118790674969937e-17},
     {-0.2774095965114767, -1.5118790674969937e-17}},  // j = -30
    {{0.7304588970903235, -2.800188593037608e-17},
     {-0.26954110290967653, 2.7509265300881745e-17}},  // j = -29
    {{0.7384130729697497, -1.741997278446398e-17},
     {-0.2615869270302503, -1.741997278446398e-17}},  // j = -28
    {{0.7464538641456324, 7.096460077142018e-18},
     {-0.2535461358543676, 7.096460077142018e-18}},  // j = -27
    {{0.7545822137967114, -5.082276638771475e-17},
     {-0.24541778620328863, 4.688384843543075e-18}},  // j = -26
    {{0.7627990753722692, -5.5124708561712805e-17},
     {-0.23720092462773085, 3.8644266954502085e-19}},  // j = -25
    {{0.7711054127039704, 3.9749174048488104e-17},
     {-0.2288945872960296, 1.199359843285919e-17}},  // j = -24
    {{0.7795022001189185, 1.8906035266787638e-17},
     {-0.2204977998810815, -8.849540348841276e-18}},  // j = -23
    {{0.7879904225539432, -5.068458235639152e-18},
     {-0.21200957744605675, -5.068458235639152e-18}},  // j = -22
    {{0.7965710756711335, -5.047203271155982e-17},
     {-0.20342892432886656, 5.039118519698011e-18}},  // j = -21
    {{0.8052451659746271, 1.2353596284898944e-17},
     {-0.19475483402537286, 1.2353596284898944e-17}},  // j = -20
    {{0.8140137109286739, -3.356477542353542e-17},
     {-0.1859862890713261, -5.809199807906506e-18}},  // j = -19
    {{0.8228777390769825, -5.062839956837386e-17},
     {-0.17712226092301758, 4.882751662883964e-18}},  // j = -18
    {{0.8318382901633682, 2.94549634835655e-17},
     {-0.16816170983663178, 1.699387867936586e-18}},  // j = -17
    {{0.8408964152537145, 4.099505010290748e-17},
     {-0.15910358474628547, 1.3239474487278572e-17}},  // j = -16
    {{0.8500531768592617, -4.01185968519885e-18},
     {-0.14994682314073826, -4.01185968519885e-18}},  // j = -15
    {{0.859309649061239, -9.256902091315555e-18},
     {-0.14069035093876103, -9.256902091315555e-18}},  // j = -14
    {{0.8686669176368531, 1.5821946496464785e-17},
     {-0.13133308236314686, -1.1933629119164127e-17}},  // j = -13
    {{0.8781260801866497, 1.4800703477244367e-17},
     {-0.12187391981335026, 9.229156694299104e-19}},  // j = -12
    {{0.8876882462632606, 3.214865898278286e-17},
     {-0.11231175373673938, 4.393083367153945e-18}},  // j = -11
    {{0.8973545375015536, 9.113729213956043e-18},
     {-0.1026454624984464, -4.7640585938584126e-18}},  // j = -10
    {{0.9071260877501994, -4.9847657694601744e-17},
     {-0.09287391224980063, 5.66349353665608e-18}},  // j = -9
    {{0.9170040432046712, 1.6415536121228136e-17},
     {-0.08299595679532877, 2.537748313413679e-18}},  // j = -8
    {{0.9269895625416927, 4.880943745363797e-17},
     {-0.07301043745830721, -6.701713777619857e-18}},  // j = -7
    {{0.93708381705515, -3.061381706502071e-17},
     {-0.06291618294485005, -2.8582414493917966e-18}},  // j = -6
    {{0.9472879907934828, 1.7017017676082648e-17},
     {-0.05271200920651718, 3.1392298682681924e-18}},  // j = -5
    {{0.9576032806985737, -5.3099730280979813e-17},
     {-0.042396719301426355, 2.4114209502780123e-18}},  // j = -4
    {{0.9680308967461472, 5.166192980338163e-17},
     {-0.03196910325385278, 3.089672476031033e-18}},  // j = -3
    {{0.9785720620877001, 4.480383895518334e-17},
     {-0.021427937912299865, -2.989714202136461e-19}},  // j = -2
    {{0.9892280131939755, 2.0194376554639083e-17},
     {-0.010771986806024515, -6.223051570826017e-19}},  // j = -1
    {{1.0, 0.0}, {0.0, 0.0}},                           // j = 0
    {{1.0108892860517005, -1.5234778603368577e-17},
     {0.01088928605170046, 3.7773268042268547e-19}},  // j = 1
    {{1.0218971486541166, 5.109225028973444e-17},
     {0.02189714865411668, -9.494539895697731e-19}},  // j = 2
    {{1.0330248790212284, 7.600838874027088e-18},
     {0.03302487902122842, 6.619449701198605e-19}},  // j = 3
    {{1.0442737824274138, 8.551889705537965e-17},
     {0.04427378242741384, 2.252170208492904e-18}},  // j = 4
    {{1.0556451783605572, 1.759325738772092e-18},
     {0.05564517836055716, 1.759325738772092e-18}},  // j = 5
    {{1.0671404006768237, -7.899853966841582e-17},
     {0.06714040067682361, 4.268187178470922e-18}},  // j = 6
    {{1.0787607977571199, -6.656660436056593e-17},
     {0.07876079775711979, 2.8223346785063543e-18}},  // j = 7
    {{1.0905077326652577, -3.046782079812471e-17},
     {0.09050773266525766, -2.712245182495796e-18}},  // j = 8
    {{1.102382583307841, 5.2660368715706944e-17},
     {0.10238258330784095, -2.8507825155508824e-18}},  // j = 9
    {{1.1143867425958924, 1.0410278456845571e-16},
     {0.11438674259589254, -6.919517894059943e-18}},  // j = 10
    {{1.1265216186082418, 5.165856758795457e-17},
     {0.1265216186082419, -3.8525836433032604e-18}},  // j = 11
    {{1.1387886347566916, 8.912812676025408e-17},
     {0.13878863475669165, 5.861399913367335e-18}},  // j = 12
    {{1.1511892299529827, 3.250710218863827e-17},
     {0.1511892299529827, 4.751526573009359e-18}},  // j = 13
    {{1.1637248587775775, 3.8292048369240935e-17},
     {0.1637248587775775, 1.0536472753612021e-17}},  // j = 14
    {{1.1763969916502812, 5.554203254218079e-17},
     {0.17639699165028128, 3.088131092296112e-20}},  // j = 15
    {{1.189207115002721, 3.982015231465646e-17},
     {0.18920711500272105, 1.2064576699027549e-17}},  // j = 16
    {{1.202156731452703, 6.644981499252301e-17},
     {0.20215673145270313, 1.0938663761265181e-17}},  // j = 17
    {{1.215247359980469, -7.712630692681488e-17},
     {0.21524735998046887, 6.140419920071864e-18}},  // j = 18
    {{1.22848053610687, -1.89878163130253e-17},
     {0.22848053610687, 8.767759302603614e-18}},  // j = 19
    {{1.241857812073484, 4.658027591836937e-17},
     {0.24185781207348406, -8.930875312888462e-18}},  // j = 20
    {{1.255380757024691, -6.7113898212968784e-18},
     {0.2553807570246911, -6.7113898212968784e-18}},  // j = 21
    {{1.2690509571917332, 2.667932131342186e-18},
     {0.2690509571917332, 2.667932131342186e-18}},  // j = 22
    {{1.2828700160787783, 1.713594918243561e-17},
     {0.28287001607877826, 1.713594918243561e-17}},  // j = 23
    {{1.2968395546510096, 2.5382502794888315e-17},
     {0.29683955465100964, 2.5382502794888315e-17}},  // j = 24
    {{1.3109612115247644, -7.181536135519454e-17},
     {0.31096121152476436, -1.6304210123936712e-17}},  // j = 25
    {{1.3252366431597413, -2.8587312100388614e-17},
     {0.32523664315974127, 2.6923839130869213e-17}},  // j = 26
    {{1.339667524053303, 8.927282594831732e-17},
     {0.339667524053303, -2.1749476514198334e-17}},  // j = 27
    {{1.3542555469368927, 7.70094837980299e-17},
     {0.3542555469368927, 2.1498332566772065e-17}},  // j = 28
    {{1.3690024229745905, 9.593797919118849e-17},
     {0.3690024229745906, -1.5084323271327172e-17}},  // j = 29
    {{1.383909881963832, -6.770511658794786e-17},
     {0.38390988196383197, -1.2193965356690036e-17}},  // j = 30
    {{1.3989796725383112, -9.614213209051323e-17},
     {0.3989796725383111, 1.4880170372002426e-17}},  // j = 31
};

// e^r − 1 for |r| <= 0.0055 (log 2/128) by its series to r^12/12!, whose
// next term is below 2^-110 of r: the terms from r^7 on are below 2^-56 of
// r and are summed in doubles, the rest in double-doubles.
DoubleDouble Expm1Series(DoubleDouble r) {
  double small = r.hi;
  double tail = 2.08767569878681e-09;  // 1/12!
  tail = tail * small + 2.505210838544172e-08;
  tail = tail * small + 2.755731922398589e-07;
  tail = tail * small + 2.7557319223985893e-06;
  tail = tail * small + 2.48015873015873e-05;
  tail = tail * small + 0.0001984126984126984;  // 1/7!
  DoubleDouble sum =
      DoubleDouble(tail) * r + DoubleDouble(0.001388888888888889, -5.300543954373577e-20);
  sum = AddNoCancel(sum * r, DoubleDouble(0.008333333333333333, 1.1564823173178714e-19));
  sum = AddNoCancel(sum * r, DoubleDouble(0.041666666666666664, 2.3129646346357427e-18));
  sum = AddNoCancel(sum * r, DoubleDouble(0.16666666666666666, 9.25185853854297e-18));
  sum = AddNoCancel(sum * r, 0.5);
  sum = AddNoCancel(sum * r, 1.0);
  return sum * r;
}

// x = (64·m + j)·log 2/64 + r, j from −32 to 31, |r| <= log 2/128; the
// product of the whole number and log 2/64 subtracted in three parts, the
// first two exactly.
struct Reduced {
  int m;
  int j;
  DoubleDouble r;
};
Reduced Reduce(DoubleDouble x) {
  double n = std::floor(x.hi * (64 / kLn2High) + 0.5);
  DoubleDouble r = x - TwoProduct(n, kStepHigh);
  r = r - TwoProduct(n, kStepMiddle);
  r = r - n * kStepLow;
  int m = static_cast<int>(std::floor((n + 32) / 64));
  return {m, static_cast<int>(n) - 64 * m, r};
}

// log a for a positive finite double to within a few units of its last
// place: a = m·2^e, m in [√½, √2), log m = 2·atanh(s), s = (m − 1)/(m + 1),
// |s| <= 0.172, by eleven terms of the series.
double RoughLog(double a) {
  int e = 0;
  double m = std::frexp(a, &e);
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  double s = (m - 1) / (m + 1), s2 = s * s;
  double series = 1.0 / 23;
  for (int k = 21; k >= 3; k -= 2) series = series * s2 + 1.0 / k;
  series = series * s2 + 1;
  return static_cast<double>(e) * kLn2High + (2 * s * series + static_cast<double>(e) * kLn2Middle);
}

// log(1 + a) for a > −1 to within a few units: the logarithm of the rounded
// 1 + a, corrected by the ratio of a to what was rounded.
double RoughLog1p(double a) {
  double u = 1 + a;
  if (u == 1) return a;
  return RoughLog(u) * (a / (u - 1));
}

}  // namespace

DoubleDouble Exp(DoubleDouble x) {
  if (x.hi != x.hi) return x;
  if (x.hi > 709.8) return HUGE_VAL;
  if (x.hi < -745.2) return 0.0;
  // e^x = 2^m · 2^(j/64) · e^r.
  Reduced reduced = Reduce(x);
  const DoubleDouble& power = kPowersOfTwo[reduced.j + 32].value;
  DoubleDouble grown = power + power * Expm1Series(reduced.r);
  // 2^m in two steps, so that 2^1024 or 2^-1074 on the way need not be a
  // double.
  int half = reduced.m / 2;
  return Scale(Scale(grown, half), reduced.m - half);
}

DoubleDouble Expm1(DoubleDouble x) {
  if (x.hi > -0.34 && x.hi < 0.34) {
    // m = 0: e^x − 1 = (2^(j/64) − 1) + 2^(j/64)·(e^r − 1), two terms of
    // the same sign or the second the smaller by a factor of two, so that a
    // small result keeps its relative precision.
    Reduced reduced = Reduce(x);
    if (reduced.j == 0) return Expm1Series(reduced.r);
    const PowerOfTwo& power = kPowersOfTwo[reduced.j + 32];
    return power.minus_one + power.value * Expm1Series(reduced.r);
  }
  if (x.hi < -40) return -1.0 + Exp(x);
  return Exp(x) - 1.0;
}

namespace {

// log(1 + x) for |x| <= 0.42: one Newton step on e^y − 1 = x from a guess
// good to about 2^-52, which squares its error. The step is that small, so
// it needs a double only.
DoubleDouble Log1pNear(DoubleDouble x) {
  double guess = RoughLog1p(x.hi);
  DoubleDouble off = Expm1(DoubleDouble(guess)) - x;
  return DoubleDouble(guess) - off.hi / (1 + x.hi);
}

}  // namespace

DoubleDouble Log1p(DoubleDouble x) {
  if (x.hi != x.hi) return x;
  if (x.hi >= -0.41 && x.hi <= 0.41) return Log1pNear(x);
  return Log(x + 1.0);
}

// log x = e·log 2 + log(1 + (m − 1)) for x = m·2^e, m in [√½, √2), where
// m − 1 is exact.
DoubleDouble Log(DoubleDouble x) {
  if (x.hi != x.hi || !(x.hi > 0)) return x.hi == 0 ? -HUGE_VAL : DoubleDouble(NAN);
  if (x.hi == HUGE_VAL) return x;
  int e = 0;
  double m = std::frexp(x.hi, &e);
  if (m < 0.70710678118654752) --e;
  DoubleDouble near = Log1pNear(Scale(x, -e) - 1.0);
  if (e == 0) return near;
  double whole = static_cast<double>(e);
  return (TwoProduct(whole, kLn2High) + (whole * kLn2Middle + whole * kLn2Low)) + near;
}

}  // namespace savings::plan
