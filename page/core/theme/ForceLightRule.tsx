import { useLayoutEffect } from "react";
import { useLocation } from "react-router";
import { isForceLightPath } from "./theme-choice";

/** Keeps "force-light" on the root element while the address is a public screen, set before paint. */
export function ForceLightRule() {
  const { pathname } = useLocation();
  useLayoutEffect(() => {
    document.documentElement.classList.toggle("force-light", isForceLightPath(pathname));
  }, [pathname]);
  return null;
}
