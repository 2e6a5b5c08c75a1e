import { useCallback, useEffect, useMemo, useRef } from "react";

export const SEARCH_DELAY_MS = 300;

/**
 * The bar's search handlers over a view's writer: each keystroke's text is
 * written once typing pauses; clearing cancels a waiting write and writes at once.
 */
export function useSearchWriter(write: (text: string) => void, delay = SEARCH_DELAY_MS) {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const onChange = useCallback(
    (text: string) => {
      clearTimeout(timer.current);
      if (text.trim() === "") {
        write("");
        return;
      }
      timer.current = setTimeout(() => write(text.trim()), delay);
    },
    [write, delay],
  );
  const onClear = useCallback(() => {
    clearTimeout(timer.current);
    write("");
  }, [write]);
  return useMemo(() => ({ onChange, onClear }), [onChange, onClear]);
}
