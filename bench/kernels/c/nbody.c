// Five bodies under gravity, N * 1000 steps of 0.01. Checksum: the energy
// before and after, in billionths, as one integer (their difference plus
// the final energy), which the three versions compute with the same
// operations in the same order.
#include <math.h>

#include "kernel.h"

// Integrates a small gravitational system in fixed time steps and condenses its energy drift into
// one integer. All state lives in a Body array on main's stack: init fills it, advance updates it
// in place and energy only reads it. init has to run first, and the first energy reading has to
// come before any step.
enum { kBodies = 5 };
static const double kPi = 3.141592653589793;
// With distances in astronomical units and time in years, this value makes the gravitational
// constant 1, so energy and advance carry no such factor.
static const double kSolarMass = 4 * kPi * kPi;
static const double kDaysPerYear = 365.24;

typedef struct { double x, y, z, vx, vy, vz, mass; } Body;

static void init(Body* b) {
  const double init[kBodies][7] = {
      {0, 0, 0, 0, 0, 0, 1},
      {4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01, 1.66007664274403694e-03,
       7.69901118419740425e-03, -6.90460016972063023e-05, 9.54791938424326609e-04},
      {8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01, -2.76742510726862411e-03,
       4.99852801234917238e-03, 2.30417297573763929e-05, 2.85885980666130812e-04},
      {1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01, 2.96460137564761618e-03,
       2.37847173959480950e-03, -2.96589568540237556e-05, 4.36624404335156298e-05},
      {1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01, 2.68067772490389322e-03,
       1.62824170038242295e-03, -9.51592254519715870e-05, 5.15138902046611451e-05},
  };
  for (int i = 0; i < kBodies; i++) {
    b[i].x = init[i][0]; b[i].y = init[i][1]; b[i].z = init[i][2];
    b[i].vx = init[i][3] * kDaysPerYear; b[i].vy = init[i][4] * kDaysPerYear; b[i].vz = init[i][5] * kDaysPerYear;
    b[i].mass = init[i][6] * kSolarMass;
  }
  double px = 0, py = 0, pz = 0;
  for (int i = 0; i < kBodies; i++) {
    px += b[i].vx * b[i].mass; py += b[i].vy * b[i].mass; pz += b[i].vz * b[i].mass;
  }
  // Body 0 has mass kSolarMass and started with zero velocity, so this gives it the opposite of
  // the others' summed momentum and the system as a whole does not drift.
  b[0].vx = -px / kSolarMass; b[0].vy = -py / kSolarMass; b[0].vz = -pz / kSolarMass;
}

static double energy(const Body* b) {
  double e = 0;
  for (int i = 0; i < kBodies; i++) {
    e += 0.5 * b[i].mass * (b[i].vx * b[i].vx + b[i].vy * b[i].vy + b[i].vz * b[i].vz);
    for (int j = i + 1; j < kBodies; j++) {
      double dx = b[i].x - b[j].x, dy = b[i].y - b[j].y, dz = b[i].z - b[j].z;
      e -= b[i].mass * b[j].mass / sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  return e;
}

static void advance(Body* b, double dt) {
  for (int i = 0; i < kBodies; i++) {
    for (int j = i + 1; j < kBodies; j++) {
      double dx = b[i].x - b[j].x, dy = b[i].y - b[j].y, dz = b[i].z - b[j].z;
      double d2 = dx * dx + dy * dy + dz * dz;
      // dx, dy and dz carry one power of the distance, so dividing by its cube leaves an
      // inverse-square pull: at distance 2 along x, mag is dt / 8 and dx * mag is dt / 4.
      double mag = dt / (d2 * sqrt(d2));
      b[i].vx -= dx * b[j].mass * mag; b[i].vy -= dy * b[j].mass * mag; b[i].vz -= dz * b[j].mass * mag;
      b[j].vx += dx * b[i].mass * mag; b[j].vy += dy * b[i].mass * mag; b[j].vz += dz * b[i].mass * mag;
    }
  }
  // Positions move only after the velocities of all pairs are updated, so each pair is evaluated
  // at the same instant.
  for (int i = 0; i < kBodies; i++) {
    b[i].x += dt * b[i].vx; b[i].y += dt * b[i].vy; b[i].z += dt * b[i].vz;
  }
}

int main(int argc, char** argv) {
  int n = kernel_runs(argc, argv);
  Body bodies[kBodies];
  init(bodies);
  double before = energy(bodies);
  for (int i = 0; i < n * 1000; i++) advance(bodies, 0.01);
  double after = energy(bodies);
  kernel_print((long long)((after - before) * 1e9) + (long long)(after * 1e9));
  return 0;
}
