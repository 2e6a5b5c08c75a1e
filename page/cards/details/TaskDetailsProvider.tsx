// Which card is open in the details, in which layout and with which tab, and
// what opening one card from inside another has stacked up. The open card
// lives in the address (`task_id`), so links, back steps and other views can
// open it too.
import { onWindowEvent } from "../../core/events";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useLocation, useNavigate, type Location } from "react-router";
import type { QueryClient } from "@tanstack/react-query";
import { queryClient } from "../../core/query";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";
import { apiErrorStatus } from "../../core/api";
import { useOptionalEnterpriseContext } from "../../companies";
import { normalizeEnvironment, routeScope, useEnvironmentContext, type Environment, type TaskOpenMode } from "../../environments";
import type { CardDetails } from "../card-record";
import { detailsKey } from "../card-details";
import { cardStore } from "../page-cards";
import { pageOutbox } from "../../outbox";
import { cardsBeingCreated } from "../create/use-create-card";
import { useEnterprisePreferences } from "./enterprise-preferences";
import { readCardTab, rememberCardTab } from "./tab-memory";
import { DEFAULT_TAB, TaskDetailsContext, type OpenTaskOptions, type TabIntent, type TaskDetailsValue } from "../task-context/task-details-context";
import { boardPathWithoutTask, fullPagePath, isEnvironmentPath, isFullPagePath, isTypingTarget, returnPathOf } from "./task-paths";

const FRESH_MS = 5 * 60 * 1000;

export interface TaskDetailsDeps {
  client: QueryClient;
  loadCardDetails: (uuid: string) => Promise<CardDetails>;
  prefetchCardDetails: (uuid: string) => Promise<void>;
  /** A card whose create is still on its way is not missing. */
  isBeingCreated: (uuid: string) => boolean | Promise<boolean>;
}

const pageDeps: TaskDetailsDeps = {
  client: queryClient,
  loadCardDetails: (uuid) => cardStore.loadCardDetails(uuid),
  prefetchCardDetails: (uuid) => cardStore.prefetchCardDetails(uuid),
  // after a reload the create may still wait in the outbox
  isBeingCreated: async (uuid) =>
    cardsBeingCreated.has(uuid) ||
    (await pageOutbox().listOpenActions()).some((a) => a.entity === "cards" && a.payload.op === "create" && a.payload.uuid === uuid),
};

type Obj = Record<string, unknown>;
const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** The card's environment: its first placement's, else its column's, else the details'. */
export function cardEnvironmentOf(details: Pick<CardDetails, "card" | "environment"> | undefined): Obj | undefined {
  if (!details) return undefined;
  const card = details.card as Obj;
  const pivots = (card.card_pivots_filtered ?? card.card_pivots) as unknown[] | undefined;
  return asObj(asObj(pivots?.[0])?.environment) ?? asObj(asObj(card.column)?.environment) ?? asObj(details.environment) ?? undefined;
}

interface Intent {
  uuid: string;
  intent: TabIntent;
  tab?: string;
}

export interface TaskDetailsProviderProps {
  children: ReactNode;
  deps?: TaskDetailsDeps;
  /** The window width below which the properties panel starts closed. */
  narrowWidth?: number;
}

export function TaskDetailsProvider({ children, deps = pageDeps, narrowWidth = 768 }: TaskDetailsProviderProps) {
  const location = useLocation();
  const navigate = useNavigate();
  const enterprise = useOptionalEnterpriseContext()?.enterprise ?? null;
  const { environment, setEnvironment, isRouteEnvironmentResolving } = useEnvironmentContext();
  const { getLayoutForPath } = useEnterprisePreferences();

  const [stack, setStackState] = useState<string[]>([]);
  const [titles, setTitles] = useState<Record<string, string>>({});
  const [returnPath, setReturnPath] = useState<string | null>(null);
  const [isReadOnly, setReadOnly] = useState(false);
  const [isPanelOpen, setIsPanelOpen] = useState(() => typeof window === "undefined" || window.innerWidth >= narrowWidth);
  const [siblings, setSiblings] = useState<readonly string[]>([]);
  const [hasOpenedOnce, setHasOpenedOnce] = useState(false);

  // Several writes in one turn must build on each other, not on the last render's address:
  // a render that still shows the address before a write must not undo it.
  const locationRef = useRef<Location>(location);
  const renderedLocation = useRef<Location>(location);
  if (renderedLocation.current !== location) {
    renderedLocation.current = location;
    locationRef.current = location;
  }
  const stackRef = useRef(stack);
  const environmentRef = useRef(environment);
  environmentRef.current = environment;
  const intentRef = useRef<Intent | null>(null);
  const firstCard = useRef(true);

  const companyUuid = routeScope(location.pathname).companyUuid ?? enterprise?.uuid ?? null;
  const routeEnvironmentUuid = routeScope(location.pathname).environmentUuid;

  const layoutMode: TaskOpenMode =
    isEnvironmentPath(location.pathname) && environment ? (environment.card_painel_size ?? "sidebar") : getLayoutForPath(location.pathname);

  const setStack = useCallback((next: string[]) => {
    stackRef.current = next;
    setStackState(next);
    if (next.length > 0) setHasOpenedOnce(true);
  }, []);

  /** Changes query parameters in place (null removes one). */
  const writeParams = useCallback(
    (changes: Record<string, string | null | undefined>) => {
      const now = locationRef.current;
      const params = new URLSearchParams(now.search);
      for (const [name, value] of Object.entries(changes)) {
        if (value === undefined) continue;
        if (value === null) params.delete(name);
        else params.set(name, value);
      }
      const search = params.toString() ? `?${params.toString()}` : "";
      if (search === now.search) return;
      locationRef.current = { ...now, search };
      navigate({ pathname: now.pathname, search, hash: now.hash }, { replace: true, state: now.state });
    },
    [navigate],
  );

  /** The `tab` a newly opened card gets: undefined leaves the address as it is. */
  const tabFor = useCallback((uuid: string): string | null | undefined => {
    const intent = intentRef.current?.uuid === uuid ? intentRef.current : { uuid, intent: "remember" as const };
    intentRef.current = null;
    const first = firstCard.current;
    firstCard.current = false;
    if (first && new URLSearchParams(locationRef.current.search).get("tab")) return undefined;
    if (intent.tab) return intent.tab;
    if (intent.intent === "keep") return undefined;
    return readCardTab(uuid) ?? null;
  }, []);

  const dropFromStack = useCallback(
    (uuid: string) => {
      const next = stackRef.current.filter((u) => u !== uuid);
      setStack(next);
      writeParams({ task_id: next[next.length - 1] ?? null });
    },
    [setStack, writeParams],
  );

  const resolveCard = useCallback(
    async (uuid: string) => {
      if (uuid.startsWith("temp-")) return;
      let details: CardDetails;
      try {
        details = await deps.client.fetchQuery({ queryKey: detailsKey(uuid), queryFn: () => deps.loadCardDetails(uuid), staleTime: FRESH_MS, retry: false });
      } catch (error) {
        const status = apiErrorStatus(error);
        if ((status === 403 || status === 404) && !(await deps.isBeingCreated(uuid))) {
          toast.error(
            status === 403
              ? i18n.t("no_access_to_task", "Você não tem acesso a esta tarefa.")
              : i18n.t("task_not_found", "Tarefa não encontrada."),
            { id: `task-access-${uuid}` },
          );
          deps.client.removeQueries({ queryKey: detailsKey(uuid), exact: true });
          dropFromStack(uuid);
        }
        return;
      }
      const card = details?.card;
      if (!card || card.id === undefined || card.id === null) return;
      if (card.deleted_at) setReadOnly(true);
      const home = cardEnvironmentOf(details);
      if (!home || home.id === undefined || home.id === null || !home.user_permission) return;
      const current = environmentRef.current;
      if (current && Number(home.id) === current.id) {
        setEnvironment((now) => (now && now.id === current.id ? ({ ...now, ...home, id: now.id, uuid: now.uuid, name: (home.name as string) ?? now.name } as Environment) : now));
        return;
      }
      const named = routeScope(locationRef.current.pathname).environmentUuid;
      if (named && named !== home.uuid) return;
      const next = normalizeEnvironment(home);
      if (next) setEnvironment(next);
    },
    [deps, dropFromStack, setEnvironment],
  );

  const openTask = useCallback(
    (uuid: string, title?: string, mode?: TaskOpenMode, readOnly = false, options: OpenTaskOptions = {}) => {
      if (!uuid) return;
      setReadOnly(readOnly);
      if (isRouteEnvironmentResolving) return;
      const chosen = mode ?? layoutMode;
      const here = locationRef.current;
      setReturnPath(`${here.pathname}${here.search}`);
      intentRef.current = { uuid, intent: options.tabIntent ?? "remember", ...(options.tab ? { tab: options.tab } : {}) };
      if (options.tab) rememberCardTab(uuid, options.tab);
      if (title) setTitles((now) => ({ ...now, [uuid]: title }));
      if (chosen === "full") {
        setStack([]);
        const taskReturnPath = returnPathOf(here.pathname, here.search);
        if (!companyUuid) return;
        navigate(fullPagePath(companyUuid, uuid), { state: { taskReturnPath, readOnly } });
        return;
      }
      const now = stackRef.current;
      const at = now.indexOf(uuid);
      if (at !== now.length - 1 || now.length === 0) {
        setStack(options.replaceStack ? [uuid] : at >= 0 ? now.slice(0, at + 1) : [...now, uuid]);
      }
      writeParams({ task_id: uuid, tab: tabFor(uuid) });
      void resolveCard(uuid);
    },
    [isRouteEnvironmentResolving, layoutMode, companyUuid, navigate, setStack, writeParams, tabFor, resolveCard],
  );

  const loadTask = useCallback(
    (uuid: string) => {
      if (!uuid || stackRef.current[stackRef.current.length - 1] === uuid) return;
      setStack([...stackRef.current, uuid]);
      void resolveCard(uuid);
    },
    [setStack, resolveCard],
  );

  const closeTask = useCallback(() => {
    const here = locationRef.current;
    const board = boardPathWithoutTask(here.pathname);
    setStack([]);
    setTitles({});
    if (board) {
      const params = new URLSearchParams(here.search);
      params.delete("task_id");
      params.delete("open_subtask");
      params.delete("open_task");
      const search = params.toString() ? `?${params.toString()}` : "";
      locationRef.current = { ...here, pathname: board, search };
      navigate({ pathname: board, search }, { replace: true });
    } else {
      writeParams({ task_id: null, open_subtask: null, open_task: null });
    }
    if (isFullPagePath(here.pathname)) {
      const state = asObj(here.state);
      const back = returnPath ?? (typeof state?.taskReturnPath === "string" ? state.taskReturnPath : null) ?? (companyUuid ? `/c/${companyUuid}` : "/");
      navigate(back);
    }
  }, [companyUuid, navigate, returnPath, setStack, writeParams]);

  const popTask = useCallback(() => {
    const now = stackRef.current;
    if (now.length <= 1) {
      closeTask();
      return;
    }
    const next = now.slice(0, -1);
    const top = next[next.length - 1]!;
    setStack(next);
    intentRef.current = { uuid: top, intent: "remember" };
    writeParams({ task_id: top, tab: tabFor(top) });
    void resolveCard(top);
  }, [closeTask, setStack, writeParams, tabFor, resolveCard]);

  // A tab picked just before a sibling opens (a click, then an arrow key) must reach the address through the same
  // writes, or the sibling would be written onto the address the router has not rendered yet and lose the tab.
  const showTab = useCallback(
    (tab: string | null) => {
      const open = stackRef.current[stackRef.current.length - 1];
      if (open && tab) rememberCardTab(open, tab);
      writeParams({ tab: tab === null || tab === DEFAULT_TAB ? null : tab });
    },
    [writeParams],
  );

  const registerTaskSiblings = useCallback((uuids: readonly string[]) => {
    setSiblings((now) => (now.length === uuids.length && now.every((u, i) => u === uuids[i]) ? now : [...uuids]));
  }, []);

  const cardUuid = stack[stack.length - 1] ?? null;
  const at = cardUuid ? siblings.indexOf(cardUuid) : -1;
  const hasPrevTask = at > 0;
  const hasNextTask = at >= 0 && at < siblings.length - 1;

  const goToAdjacentTask = useCallback(
    (delta: number) => {
      const open = stackRef.current[stackRef.current.length - 1];
      const index = open ? siblings.indexOf(open) : -1;
      const target = index >= 0 ? siblings[index + delta] : undefined;
      if (!target) return;
      setReadOnly(false);
      intentRef.current = { uuid: target, intent: "keep" };
      setStack([target]);
      writeParams({ task_id: target, tab: tabFor(target) });
      void resolveCard(target);
    },
    [siblings, setStack, writeParams, tabFor, resolveCard],
  );

  const replaceTaskUuid = useCallback(
    (oldUuid: string, newUuid: string) => {
      if (!oldUuid || !newUuid || oldUuid === newUuid) return;
      const now = stackRef.current;
      if (now[now.length - 1] !== oldUuid) return;
      setStack(now.map((u) => (u === oldUuid ? newUuid : u)));
      writeParams({ task_id: newUuid });
      setTitles((t) => {
        if (!(oldUuid in t)) return t;
        const { [oldUuid]: title, ...rest } = t;
        return { ...rest, [newUuid]: title! };
      });
      void resolveCard(newUuid);
    },
    [setStack, writeParams, resolveCard],
  );

  // The address names the open card: a link, a back step or another view may change it.
  const taskIdParam = new URLSearchParams(location.search).get("task_id");
  useEffect(() => {
    const top = stackRef.current[stackRef.current.length - 1];
    if (!taskIdParam) {
      if (top && !isFullPagePath(locationRef.current.pathname)) setStack([]);
      return;
    }
    if (taskIdParam === top) return;
    setStack([taskIdParam]);
    writeParams({ tab: tabFor(taskIdParam) });
    void resolveCard(taskIdParam);
  }, [taskIdParam, setStack, writeParams, tabFor, resolveCard]);

  // A link, a notification or another view asks for a card with `open_task`: it
  // becomes the open card, read from the service when no cache holds it.
  const openTaskParam = new URLSearchParams(location.search).get("open_task");
  useEffect(() => {
    if (!openTaskParam) return;
    writeParams({ task_id: openTaskParam, open_task: null });
  }, [openTaskParam, writeParams]);

  // In the full layout a card named in the query moves to its own page.
  useEffect(() => {
    if (!taskIdParam || layoutMode !== "full" || isRouteEnvironmentResolving || !companyUuid) return;
    const here = locationRef.current;
    if (isFullPagePath(here.pathname)) return;
    if (routeEnvironmentUuid && environment && routeEnvironmentUuid !== environment.uuid) return;
    const taskReturnPath = returnPathOf(here.pathname, here.search);
    setStack([]);
    navigate(fullPagePath(companyUuid, taskIdParam, routeEnvironmentUuid), { replace: true, state: { taskReturnPath } });
  }, [taskIdParam, layoutMode, isRouteEnvironmentResolving, companyUuid, routeEnvironmentUuid, environment, navigate, setStack]);

  // Arrow keys step through the view's cards while one is open.
  const isOpen = stack.length > 0;
  useEffect(() => {
    if (!isOpen) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
      if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      if (isTypingTarget(event.target) || isTypingTarget(document.activeElement)) return;
      const delta = event.key === "ArrowUp" ? -1 : 1;
      if (delta < 0 ? !hasPrevTask : !hasNextTask) return;
      event.preventDefault();
      goToAdjacentTask(delta);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [isOpen, hasPrevTask, hasNextTask, goToAdjacentTask]);

  // The cards either side are read ahead, so stepping to them shows at once.
  useEffect(() => {
    if (at < 0) return;
    for (const uuid of [siblings[at - 1], siblings[at + 1]]) if (uuid) void deps.prefetchCardDetails(uuid);
  }, [at, siblings, deps]);

  // A notification about to navigate closes the details first.
  useEffect(() => onWindowEvent("vorn:close-task-details", () => closeTask()), [closeTask]);

  // The properties panel gives way on narrow windows.
  useEffect(() => {
    if (typeof window === "undefined") return;
    const onResize = () => {
      if (window.innerWidth < narrowWidth) setIsPanelOpen(false);
    };
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, [narrowWidth]);

  const value = useMemo<TaskDetailsValue>(
    () => ({
      isOpen,
      layoutMode,
      cardUuid,
      returnPath,
      stack,
      titles,
      setTitles,
      isPanelOpen,
      setIsPanelOpen,
      isReadOnly,
      setReadOnly,
      hasPrevTask,
      hasNextTask,
      hasOpenedOnce,
      openTask,
      loadTask,
      closeTask,
      popTask,
      registerTaskSiblings,
      goToAdjacentTask,
      replaceTaskUuid,
      showTab,
    }),
    [
      isOpen,
      layoutMode,
      cardUuid,
      returnPath,
      stack,
      titles,
      isPanelOpen,
      isReadOnly,
      hasPrevTask,
      hasNextTask,
      hasOpenedOnce,
      openTask,
      loadTask,
      closeTask,
      popTask,
      registerTaskSiblings,
      goToAdjacentTask,
      replaceTaskUuid,
      showTab,
    ],
  );

  return <TaskDetailsContext.Provider value={value}>{children}</TaskDetailsContext.Provider>;
}
