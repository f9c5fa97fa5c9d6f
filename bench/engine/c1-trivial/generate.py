#!/usr/bin/env python3
"""Writes TrivialMethods.java: 2000 static methods of one addition each and a
main that calls every one once, the peer program of the compile-driver
benchmark. Run it with C1 only and compile timing on:

  python3 generate.py > TrivialMethods.java && javac TrivialMethods.java
  java -Xcomp -XX:TieredStopAtLevel=1 -XX:+CITime \
       -XX:CompileCommand=quiet -XX:CompileCommand=compileonly,TrivialMethods::m* TrivialMethods

and divide C1's compile time by its method count."""
COUNT = 2000
print("public class TrivialMethods {")
for i in range(COUNT):
    print(f"  static int m{i}(int x) {{ return x + {i}; }}")
print("  public static void main(String[] args) {")
print("    int sum = 0;")
for i in range(COUNT):
    print(f"    sum += m{i}(sum);")
print('    System.out.println(sum);')
print("  }")
print("}")
