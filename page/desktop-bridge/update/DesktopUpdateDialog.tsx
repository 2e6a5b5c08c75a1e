import { lazy, Suspense } from "react";
import { useDesktopUpdate } from "./useDesktopUpdate";

// The dialog and its popup library load once there is an update to offer: most
// starts have none, and the sign-in page then holds none of their code.
const UpdateOffer = lazy(() => import("./UpdateOffer").then((module) => ({ default: module.UpdateOffer })));

/** The sign-in page's update: checked as the page shows, offered once it has downloaded. */
export function DesktopUpdateDialog() {
  const update = useDesktopUpdate();
  const installing = update.status === "installing";
  if (update.status !== "ready" && !installing) return null;
  return (
    <Suspense fallback={null}>
      <UpdateOffer version={update.version} installing={installing} onInstall={() => void update.apply()} />
    </Suspense>
  );
}
