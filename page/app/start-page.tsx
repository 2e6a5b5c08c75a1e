import { StrictMode, Suspense } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { installWindowOpenReplacement, isDesktop } from "../desktop-bridge";
import { setShellCheck } from "../core/links";
import { installModuleReloadGuard } from "../core/boot/module-reload-guard";
import { hasStoredSession } from "../auth";
import { Root } from "./Root";
import { preloadSignedInApp } from "./SessionFrame";
import { carryOverSignIn, readDrawnSignIn } from "../core/boot/drawn-sign-in";

/**
 * The last steps of the entry module, after the shared services exist: the
 * shell's window-opening override, the module-reload guard, then the root.
 * The features' slots are installed as the signed-in application loads,
 * which starts here when the address is one it draws; the root renders once
 * it is in.
 * The outer boundary keeps the root element empty until the first
 * translation file has loaded. On the sign-in page's address the document
 * already shows that page (core/boot/drawn-sign-in.ts) until the root's first commit.
 */
export function startPage(container: HTMLElement | null = document.getElementById("root")): void {
  setShellCheck(isDesktop);
  installWindowOpenReplacement();
  installModuleReloadGuard();
  if (!container) return;
  // The application's modules are preloaded beside the entry: the root waits
  // for them rather than rendering the splash and then rendering again.
  void preloadSignedInApp(`${window.location.pathname}${window.location.search}`, hasStoredSession()).then(() => {
    const tree = (
      <StrictMode>
        <Suspense fallback={null}>
          <Root />
        </Suspense>
      </StrictMode>
    );
    const root = createRoot(container);
    // The sign-in page the document drew is replaced by the same page in one
    // commit, which then takes over what the visitor typed there.
    const drawn = readDrawnSignIn(container);
    if (drawn) {
      flushSync(() => root.render(tree));
      carryOverSignIn(container, drawn);
    } else root.render(tree);
  });
}
