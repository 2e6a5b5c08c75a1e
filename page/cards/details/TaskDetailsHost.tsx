// Beside the routes: the floating frames of the details, mounted once the
// first card of this page load is opened, with their code read ahead while
// the page is idle.
import { lazy, Suspense, useEffect } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../../auth";
import { useEnvironmentContext } from "../../environments";
import { useEnterprisePreferences } from "./enterprise-preferences";
import { useTaskDetails } from "../task-context/task-details-context";
import { isEnvironmentPath, isFullPagePath } from "./task-paths";

const loadFrames = () => import("./TaskDetailsFrames");
const TaskDetailsFrames = lazy(loadFrames);

interface NetworkInformation {
  saveData?: boolean;
  effectiveType?: string;
}

/** Reading ahead is worth it online, without data saving and off the slowest connections. */
function mayReadAhead(): boolean {
  if (!navigator.onLine) return false;
  const connection = (navigator as Navigator & { connection?: NetworkInformation }).connection;
  if (connection?.saveData) return false;
  return connection?.effectiveType !== "slow-2g" && connection?.effectiveType !== "2g";
}

function useReadFramesAhead(signedIn: boolean) {
  useEffect(() => {
    if (!signedIn || !mayReadAhead()) return;
    const read = () => void loadFrames().catch(() => undefined);
    if (typeof window.requestIdleCallback === "function") {
      const handle = window.requestIdleCallback(read, { timeout: 10_000 });
      return () => window.cancelIdleCallback(handle);
    }
    const timer = setTimeout(read, 3_000);
    return () => clearTimeout(timer);
  }, [signedIn]);
}

export function TaskDetailsHost() {
  const { isAuthenticated } = useAuth();
  const { isRouteEnvironmentResolving } = useEnvironmentContext();
  const { layoutMode, hasOpenedOnce } = useTaskDetails();
  const { isLoaded } = useEnterprisePreferences();
  const { pathname } = useLocation();
  useReadFramesAhead(isAuthenticated);
  if (!isAuthenticated || isRouteEnvironmentResolving || layoutMode === "full" || isFullPagePath(pathname) || !hasOpenedOnce) return null;
  // off environments the company's preference picks the frame: none shows before it is known
  if (!isEnvironmentPath(pathname) && !isLoaded) return null;
  return (
    <Suspense fallback={null}>
      <TaskDetailsFrames mode={layoutMode} />
    </Suspense>
  );
}
