// Five bodies under gravity; the same work and checksum as c/nbody.c. The
// bodies live in one float64[] of 7 values each (x, y, z, vx, vy, vz, mass);
// every expression keeps the C version's operations and their order.
.assembly extern System.Private.CoreLib {}
.assembly NBody {}
.module NBody.exe

.namespace Kernels {
  .class public auto ansi abstract sealed beforefieldinit NBody extends [System.Private.CoreLib]System.Object {
    .method public hidebysig static float64 Energy(float64[] b) cil managed {
      .maxstack 8
      .locals init (int32 i, int32 j, float64 e, float64 dx, float64 dy, float64 dz)
      ldc.r8 0.0
      stloc.2
      ldc.i4.0
      stloc.0
      br I_TEST
    I_LOOP:
      ldloc.2
      ldc.r8 0.5
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      mul
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      mul
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      mul
      add
      mul
      add
      stloc.2
      ldloc.0
      ldc.i4.1
      add
      stloc.1
      br J_TEST
    J_LOOP:
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldelem.r8
      sub
      stloc.3
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldelem.r8
      sub
      stloc.s dy
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldelem.r8
      sub
      stloc.s dz
      ldloc.2
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.3
      ldloc.3
      mul
      ldloc.s dy
      ldloc.s dy
      mul
      add
      ldloc.s dz
      ldloc.s dz
      mul
      add
      call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
      div
      sub
      stloc.2
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    J_TEST:
      ldloc.1
      ldc.i4.5
      blt J_LOOP
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    I_TEST:
      ldloc.0
      ldc.i4.5
      blt I_LOOP
      ldloc.2
      ret
    }

    .method public hidebysig static void Advance(float64[] b, float64 dt) cil managed {
      .maxstack 8
      .locals init (int32 i, int32 j, float64 dx, float64 dy, float64 dz, float64 d2, float64 mag)
      ldc.i4.0
      stloc.0
      br I_TEST
    I_LOOP:
      ldloc.0
      ldc.i4.1
      add
      stloc.1
      br J_TEST
    J_LOOP:
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldelem.r8
      sub
      stloc.2
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldelem.r8
      sub
      stloc.3
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldelem.r8
      sub
      stloc.s dz
      ldloc.2
      ldloc.2
      mul
      ldloc.3
      ldloc.3
      mul
      add
      ldloc.s dz
      ldloc.s dz
      mul
      add
      stloc.s d2
      ldarg.1
      ldloc.s d2
      ldloc.s d2
      call float64 [System.Private.CoreLib]System.Math::Sqrt(float64)
      mul
      div
      stloc.s mag
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      ldloc.2
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      sub
      stelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      ldloc.3
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      sub
      stelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      ldloc.s dz
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      sub
      stelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      ldloc.2
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      add
      stelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      ldloc.3
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      add
      stelem.r8
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldarg.0
      ldloc.1
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      ldloc.s dz
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      ldloc.s mag
      mul
      add
      stelem.r8
      ldloc.1
      ldc.i4.1
      add
      stloc.1
    J_TEST:
      ldloc.1
      ldc.i4.5
      blt J_LOOP
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    I_TEST:
      ldloc.0
      ldc.i4.5
      blt I_LOOP
      ldc.i4.0
      stloc.0
      br P_TEST
    P_LOOP:
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.0
      add
      ldelem.r8
      ldarg.1
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      mul
      add
      stelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.1
      add
      ldelem.r8
      ldarg.1
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      mul
      add
      stelem.r8
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.2
      add
      ldelem.r8
      ldarg.1
      ldarg.0
      ldloc.0
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      mul
      add
      stelem.r8
      ldloc.0
      ldc.i4.1
      add
      stloc.0
    P_TEST:
      ldloc.0
      ldc.i4.5
      blt P_LOOP
      ret
    }

    // The bodies at their starting positions, the system's momentum offset
    // through the first body.
    .method public hidebysig static float64[] Create() cil managed {
      .maxstack 8
      .locals init (float64[] b, float64 solar, float64 days, float64 px, float64 py, float64 pz, int32 i)
      ldc.r8 4.0
      ldc.r8 3.141592653589793
      mul
      ldc.r8 3.141592653589793
      mul
      stloc.1
      ldc.r8 365.24
      stloc.2
      ldc.i4.s 35
      newarr [System.Private.CoreLib]System.Double
      stloc.0
      ldloc.0
      ldc.i4.s 0
      ldc.r8 0.0
      stelem.r8
      ldloc.0
      ldc.i4.s 1
      ldc.r8 0.0
      stelem.r8
      ldloc.0
      ldc.i4.s 2
      ldc.r8 0.0
      stelem.r8
      ldloc.0
      ldc.i4.s 3
      ldc.r8 0.0
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 4
      ldc.r8 0.0
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 5
      ldc.r8 0.0
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 6
      ldc.r8 1.0
      ldloc.1
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 7
      ldc.r8 4.84143144246472090e+00
      stelem.r8
      ldloc.0
      ldc.i4.s 8
      ldc.r8 -1.16032004402742839e+00
      stelem.r8
      ldloc.0
      ldc.i4.s 9
      ldc.r8 -1.03622044471123109e-01
      stelem.r8
      ldloc.0
      ldc.i4.s 10
      ldc.r8 1.66007664274403694e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 11
      ldc.r8 7.69901118419740425e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 12
      ldc.r8 -6.90460016972063023e-05
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 13
      ldc.r8 9.54791938424326609e-04
      ldloc.1
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 14
      ldc.r8 8.34336671824457987e+00
      stelem.r8
      ldloc.0
      ldc.i4.s 15
      ldc.r8 4.12479856412430479e+00
      stelem.r8
      ldloc.0
      ldc.i4.s 16
      ldc.r8 -4.03523417114321381e-01
      stelem.r8
      ldloc.0
      ldc.i4.s 17
      ldc.r8 -2.76742510726862411e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 18
      ldc.r8 4.99852801234917238e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 19
      ldc.r8 2.30417297573763929e-05
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 20
      ldc.r8 2.85885980666130812e-04
      ldloc.1
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 21
      ldc.r8 1.28943695621391310e+01
      stelem.r8
      ldloc.0
      ldc.i4.s 22
      ldc.r8 -1.51111514016986312e+01
      stelem.r8
      ldloc.0
      ldc.i4.s 23
      ldc.r8 -2.23307578892655734e-01
      stelem.r8
      ldloc.0
      ldc.i4.s 24
      ldc.r8 2.96460137564761618e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 25
      ldc.r8 2.37847173959480950e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 26
      ldc.r8 -2.96589568540237556e-05
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 27
      ldc.r8 4.36624404335156298e-05
      ldloc.1
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 28
      ldc.r8 1.53796971148509165e+01
      stelem.r8
      ldloc.0
      ldc.i4.s 29
      ldc.r8 -2.59193146099879641e+01
      stelem.r8
      ldloc.0
      ldc.i4.s 30
      ldc.r8 1.79258772950371181e-01
      stelem.r8
      ldloc.0
      ldc.i4.s 31
      ldc.r8 2.68067772490389322e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 32
      ldc.r8 1.62824170038242295e-03
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 33
      ldc.r8 -9.51592254519715870e-05
      ldloc.2
      mul
      stelem.r8
      ldloc.0
      ldc.i4.s 34
      ldc.r8 5.15138902046611451e-05
      ldloc.1
      mul
      stelem.r8
      ldc.r8 0.0
      stloc.3
      ldc.r8 0.0
      stloc.s py
      ldc.r8 0.0
      stloc.s pz
      ldc.i4.0
      stloc.s i
      br P_TEST
    P_LOOP:
      ldloc.3
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.3
      add
      ldelem.r8
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      add
      stloc.3
      ldloc.s py
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.4
      add
      ldelem.r8
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      add
      stloc.s py
      ldloc.s pz
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.5
      add
      ldelem.r8
      ldloc.0
      ldloc.s i
      ldc.i4.7
      mul
      ldc.i4.6
      add
      ldelem.r8
      mul
      add
      stloc.s pz
      ldloc.s i
      ldc.i4.1
      add
      stloc.s i
    P_TEST:
      ldloc.s i
      ldc.i4.5
      blt P_LOOP
      ldloc.0
      ldc.i4.3
      ldloc.3
      neg
      ldloc.1
      div
      stelem.r8
      ldloc.0
      ldc.i4.4
      ldloc.s py
      neg
      ldloc.1
      div
      stelem.r8
      ldloc.0
      ldc.i4.5
      ldloc.s pz
      neg
      ldloc.1
      div
      stelem.r8
      ldloc.0
      ret
    }

    .method public hidebysig static int32 Main(string[] args) cil managed {
      .entrypoint
      .maxstack 4
      .locals init (int32 n, float64[] b, float64 before, float64 after, int32 i)
      ldarg.0
      call int32 Kernels.IO::ParseN(string[])
      stloc.0
      call float64[] Kernels.NBody::Create()
      stloc.1
      ldloc.1
      call float64 Kernels.NBody::Energy(float64[])
      stloc.2
      br.s TEST
    LOOP:
      ldloc.1
      ldc.r8 0.01
      call void Kernels.NBody::Advance(float64[], float64)
      ldloc.s i
      ldc.i4.1
      add
      stloc.s i
    TEST:
      ldloc.s i
      ldloc.0
      ldc.i4 1000
      mul
      blt.s LOOP
      ldloc.1
      call float64 Kernels.NBody::Energy(float64[])
      stloc.3
      ldloc.3
      ldloc.2
      sub
      ldc.r8 1e9
      mul
      conv.i8
      ldloc.3
      ldc.r8 1e9
      mul
      conv.i8
      add
      call void Kernels.IO::WriteLine(int64)
      ldc.i4.0
      ret
    }
  }
}
