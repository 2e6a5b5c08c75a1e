// A write sent a moment after the last of quick successive choices. A cell
// drawn anew inside that moment (its row remounted, scrolled away) sends the
// waiting write at once instead of dropping it: the choice already shows.
import { useEffect, useRef } from "react";

export function useTrailingWrite(delayMs: number): (write: (mounted: boolean) => void) => void {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const waiting = useRef<((mounted: boolean) => void) | null>(null);
  useEffect(
    () => () => {
      clearTimeout(timer.current);
      const write = waiting.current;
      waiting.current = null;
      write?.(false);
    },
    [],
  );
  return (write) => {
    clearTimeout(timer.current);
    waiting.current = write;
    timer.current = setTimeout(() => {
      waiting.current = null;
      write(true);
    }, delayMs);
  };
}
