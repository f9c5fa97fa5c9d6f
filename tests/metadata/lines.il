// Sequence points for the symbol tests: an instruction before the first
// point, a hidden point between two visible ones, document switches, and
// line and column deltas that take 2- and 4-byte signed compressed forms.
.assembly extern System.Private.CoreLib {}
.assembly Lines {}
.namespace Fixtures {
  .class public auto ansi Lines extends [System.Private.CoreLib]System.Object {
    .method public static void Points() cil managed {
      nop
      .line 10,10:5,20 'lines.il'
      nop
      .line 0xfeefee 'lines.il'
      nop
      .line 200,202:3,7 'lines.il'
      nop
      .line 100000:1,4 'dir/other.il'
      nop
      .line 5:9000,9010 'lines.il'
      ret
    }
    .method public static void NoLines() cil managed {
      ret
    }
    .method public static void Again() cil managed {
      .line 7:1,2 'dir/other.il'
      ret
    }
  }
}
