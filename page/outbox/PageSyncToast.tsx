import { pageSync } from "./pageOutbox";
import { SyncToastOf } from "./SyncToast";

/** The page-wide "Sincronizando…" indicator, mounted once under the root. */
export function SyncToast() {
  return <SyncToastOf sync={pageSync()} />;
}
