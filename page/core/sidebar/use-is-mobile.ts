import { useEffect, useState } from "react";

const MOBILE_BREAKPOINT = 768;

/** False until measured, then whether the window is narrower than 768 px. */
export function useIsMobile(): boolean {
  const [mobile, setMobile] = useState<boolean | undefined>(undefined);
  useEffect(() => {
    const query = window.matchMedia(`(max-width: ${MOBILE_BREAKPOINT - 1}px)`);
    const update = () => setMobile(window.innerWidth < MOBILE_BREAKPOINT);
    query.addEventListener("change", update);
    update();
    return () => query.removeEventListener("change", update);
  }, []);
  return mobile ?? false;
}
