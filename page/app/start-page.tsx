import { StrictMode, Suspense } from "react";
import { createRoot } from "react-dom/client";
import { installWindowOpenReplacement, isDesktop } from "../desktop-bridge";
import { setShellCheck } from "../core/links";
import { installModuleReloadGuard } from "../core/boot/module-reload-guard";
import { features } from "./feature-list";
import { installFeatures } from "./install-features";
import { Root } from "./Root";

/**
 * The last steps of the entry module, after the shared services exist: the
 * shell's window-opening override, the module-reload guard, the features'
 * slots, then the root.
 * The outer boundary keeps the root element empty until the first
 * translation file has loaded.
 */
export function startPage(container: HTMLElement | null = document.getElementById("root")): void {
  setShellCheck(isDesktop);
  installWindowOpenReplacement();
  installModuleReloadGuard();
  installFeatures(features);
  if (!container) return;
  createRoot(container).render(
    <StrictMode>
      <Suspense fallback={null}>
        <Root />
      </Suspense>
    </StrictMode>,
  );
}
