// Beside the routes: the floating frames of the details, mounted once the
// first card of this page load is opened, with their code read ahead once the
// first screen is in and the page is idle.
import { lazy, Suspense, useEffect } from "react";
import { useLocation } from "react-router";
import { useAuth } from "../../auth";
import { useFirstIdle } from "../../core/hooks";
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
  const idle = useFirstIdle();
  useEffect(() => {
    if (signedIn && idle && mayReadAhead()) void loadFrames().catch(() => undefined);
  }, [signedIn, idle]);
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
