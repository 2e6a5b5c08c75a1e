import { useEffect } from "react";
import { useNavigate } from "react-router";
import { isDesktop, listenShell, type Unlisten } from "./desktop-bridge";
import { DEEP_LINK_EVENT, bringWindowForward, firstDeepLinkPath, noteDeepLinkOpened, takePendingDeepLink } from "./deep-links";

/**
 * Mounted once inside the router, on the desktop: the link the program was
 * started with, and every link a later launch hands over, open their route.
 */
export function DeepLinkListener(): null {
  const navigate = useNavigate();
  useEffect(() => {
    if (!isDesktop()) return;
    let active = true;
    let release: Unlisten | null = null;
    const open = (path: string) => {
      void bringWindowForward();
      void navigate(path);
    };
    void takePendingDeepLink().then((path) => {
      if (active && path !== null) open(path);
    });
    listenShell(DEEP_LINK_EVENT, (payload) => {
      noteDeepLinkOpened(payload);
      const path = firstDeepLinkPath(payload);
      if (active && path !== null) open(path);
    })
      .then((unlisten) => {
        if (active) release = unlisten;
        else unlisten();
      })
      .catch((error: unknown) => console.warn("[DeepLinkListener] listen failed", error));
    return () => {
      active = false;
      release?.();
    };
  }, [navigate]);
  return null;
}
