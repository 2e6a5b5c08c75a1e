import { onWindowEvent } from "../core/events";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type SetStateAction } from "react";
import { useLocation, useNavigate } from "react-router";
import { getLocalItem, setLocalItem } from "../core/api";
import { seedLocalEnvironments } from "../core/db";
import { queryClient } from "../core/query";
import { useEnvironmentChannel } from "../core/push";
import { i18n } from "../core/translations/translations";
import { toast } from "../core/ui/toast";
import { failureStatus, useAuth } from "../auth";
import { useEnterpriseContext, useEnterpriseRole } from "../companies";
import { clearLastAccess } from "../layout";
import { normalizeEnvironment, type Environment, type ViewOption } from "./environment";
import { EnvironmentContext, type EnvironmentContextValue } from "./environment-context";
import { environmentCardEvents } from "./environment-events";
import { findEnvironmentByUuid, readLocalEnvironment } from "./environment-lookup";
import { getEnvironmentByUuid, putFieldVisibility } from "./environments-api";
import { createFieldVisibilityWriter, levelViewOption, storedViewOption, withViewOption, type FieldVisibilityChange } from "./field-visibility";
import { hasMinRole, ENVIRONMENT_ROLES } from "./roles";
import { routeScope } from "./route-scope";
import { initialEnvironment, storeEnvironment } from "./selected-environment";
import { routeEnvironmentEarly, takeEarlyEnvironmentLookup } from "./early-lookup";

// the address's environment is looked up as the application loads, not once this provider has mounted
if (typeof window !== "undefined") void routeEnvironmentEarly(window.location.pathname);

const DIRTY_KEY = "isEnviromentDirty";

type LeaveReason = "forbidden" | "invalid" | "unknown";

function initialDirty(): boolean {
  try {
    return JSON.parse(getLocalItem(DIRTY_KEY) ?? "false") === true;
  } catch {
    return false;
  }
}

interface PermissionPayload {
  environment_id?: number | string;
  user_id?: number | string;
  role_environment?: string | null;
}

/** The tab's current environment: resolved from the address, kept fresh from window and push events. */
export function EnvironmentProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const companyRole = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [environment, setEnvironmentState] = useState<Environment | null>(() => initialEnvironment(pathname));
  const [isDirty, setDirtyState] = useState(initialDirty);
  const [isRouteEnvironmentResolving, setResolving] = useState(false);
  const [isChatOpen, setChatOpen] = useState(false);
  const current = useRef(environment);
  const resolving = useRef<string | null>(null);
  const completing = useRef<string | null>(null);
  const refreshCount = useRef(0);
  const left = useRef(new Set<string>());
  const routeRef = useRef(routeScope(pathname));

  // Field-visibility writes in flight or waiting; server copies do not overwrite their values meanwhile.
  const fieldWrites = useRef(false);
  const fieldWritesPending = () => fieldWrites.current;

  const commit = useCallback((next: Environment | null) => {
    current.current = next;
    storeEnvironment(next);
    setEnvironmentState(next);
  }, []);

  const setEnvironment = useCallback(
    (next: SetStateAction<Environment | null>) => {
      const previous = current.current;
      if (typeof next === "function") {
        commit(next(previous));
        return;
      }
      if (next && previous && fieldWritesPending() && next.id === previous.id) {
        commit({ ...next, fields: previous.fields, fields_by_level: previous.fields_by_level });
        return;
      }
      commit(next);
    },
    [commit],
  );

  const setIsDirty = useCallback((dirty: boolean) => {
    setLocalItem(DIRTY_KEY, JSON.stringify(dirty));
    setDirtyState(dirty);
  }, []);

  const companyUuid = enterprise?.uuid ?? null;
  const companyId = enterprise?.id ?? null;

  const leaveRoute = useCallback(
    (company: string, uuid: string, reason: LeaveReason) => {
      const mark = `${company}|${uuid}|${reason}`;
      if (left.current.has(mark)) return;
      left.current.add(mark);
      commit(null);
      setResolving(false);
      clearLastAccess(company, `/e/${uuid}`);
      if (reason === "unknown") {
        toast.error(
          i18n.t(
            "environment_route_resolution_failed_redirected",
            "Não foi possível validar o ambiente agora. Você foi redirecionado para a home da empresa.",
          ),
        );
      } else {
        toast.error(
          i18n.t(
            "invalid_environment_url_redirected",
            "O link do ambiente é inválido ou não está mais disponível. Você foi redirecionado para a home da empresa.",
          ),
        );
      }
      navigate(`/c/${company}`, { replace: true });
    },
    [commit, navigate],
  );

  // The environment named by the address.
  useEffect(() => {
    const scope = routeScope(pathname);
    const previousScope = routeRef.current;
    routeRef.current = scope;
    if (previousScope.companyUuid !== scope.companyUuid || previousScope.environmentUuid !== scope.environmentUuid) left.current.clear();
    const { companyUuid: company, environmentUuid: uuid } = scope;
    if (!company || !uuid) {
      resolving.current = null;
      // eslint-disable-next-line react-hooks/set-state-in-effect
      setResolving(false);
      return;
    }
    if (uuid === current.current?.uuid || resolving.current === uuid) return;
    resolving.current = uuid;
    setResolving(true);
    const cached = findEnvironmentByUuid(queryClient, uuid);
    if (cached) commit(cached);
    const stillHere = () => routeRef.current.environmentUuid === uuid;
    void (async () => {
      try {
        const answer = await (takeEarlyEnvironmentLookup(uuid) ?? getEnvironmentByUuid(uuid));
        // Kept for opening it again without the service.
        if (answer) seedLocalEnvironments([answer]);
        if (!stillHere()) return;
        if (answer) commit(answer);
        else leaveRoute(company, uuid, "invalid");
      } catch (failure) {
        if (!stillHere()) return;
        const status = failureStatus(failure);
        if (status === undefined) {
          const local = await readLocalEnvironment(uuid).catch(() => null);
          if (local && stillHere()) {
            commit(local);
            return;
          }
        }
        if (!stillHere()) return;
        leaveRoute(company, uuid, status === 403 ? "forbidden" : status === 400 || status === 404 || status === 422 ? "invalid" : "unknown");
      } finally {
        if (resolving.current === uuid) {
          resolving.current = null;
          setResolving(false);
        }
      }
    })();
  }, [pathname, commit, leaveRoute]);

  // A record taken from a list row lacks the caller's role: complete it once.
  useEffect(() => {
    const uuid = environment?.uuid;
    if (!uuid || environment.user_permission || resolving.current === uuid || completing.current === uuid) return;
    completing.current = uuid;
    getEnvironmentByUuid(uuid)
      .then((answer) => {
        if (answer && answer.uuid === current.current?.uuid) commit({ ...current.current, ...answer });
      })
      .catch(() => undefined)
      .finally(() => {
        if (completing.current === uuid) completing.current = null;
      });
  }, [environment, commit]);

  const refreshEnvironment = useCallback(async () => {
    const uuid = current.current?.uuid;
    if (!uuid) return;
    const mine = ++refreshCount.current;
    try {
      const answer = await getEnvironmentByUuid(uuid);
      if (answer && mine === refreshCount.current) setEnvironment(answer);
    } catch (failure) {
      console.error("Failed to refresh environment:", failure);
    }
  }, [setEnvironment]);

  const handleEnvironmentChange = useCallback(
    (next: Environment) => {
      const previous = current.current;
      if (next.uuid === previous?.uuid) return;
      setIsDirty(true);
      if (next.user_permission) {
        const sameFolder = next.folder_id !== null && next.folder_id !== undefined && next.folder_id === previous?.folder_id;
        const breadcrumb = next.breadcrumb ?? (sameFolder ? previous?.breadcrumb : undefined);
        commit({ ...next, breadcrumb });
      }
      if (!next.uuid) return;
      getEnvironmentByUuid(next.uuid)
        .then((answer) => {
          if (answer) commit(answer);
        })
        .catch(() => undefined);
    },
    [commit, setIsDirty],
  );

  // Window events from the company's push bindings and the environment operations.
  useEffect(() => {
    const onUpdated = (pushed: unknown) => {
      const detail = normalizeEnvironment(pushed);
      const now = current.current;
      if (!detail || !now || detail.id !== now.id) return;
      const keepFields = fieldWritesPending();
      commit({
        ...now,
        ...detail,
        fields: keepFields ? now.fields : (detail.fields ?? now.fields),
        fields_by_level: keepFields ? now.fields_by_level : (detail.fields_by_level ?? now.fields_by_level),
      });
    };
    const idOf = (detail: { id?: unknown } | null | undefined) => Number(detail?.id);
    const onDeleted = (detail: { id?: unknown } | undefined) => {
      const now = current.current;
      if (!now || idOf(detail) !== now.id) return;
      toast.error(i18n.t("environment_deleted_by_someone_else", "Este ambiente foi excluído."), { id: "environment-deleted-elsewhere" });
      if (companyUuid) navigate(`/c/${companyUuid}`);
    };
    const onPermission = (detail: { id?: unknown } | undefined) => {
      if (current.current && idOf(detail) === current.current.id) void refreshEnvironment();
    };
    const onClear = () => commit(null);
    const stops = [
      onWindowEvent("vorn:environment-updated", onUpdated),
      onWindowEvent("vorn:environment-deleted", onDeleted),
      onWindowEvent("vorn:environment-permission-updated", onPermission),
      onWindowEvent("vorn:clear-environment", onClear),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }, [commit, companyUuid, navigate, refreshEnvironment]);

  // Field visibility: shown at once, written 300 ms after the last change of that field.
  const revert = useCallback(
    (change: FieldVisibilityChange) => {
      setEnvironment((now) => (now && now.uuid === change.environmentUuid ? withViewOption(now, change.field, change.previous, change.level) : now));
    },
    [setEnvironment],
  );
  // The writer's callbacks run after a send settles, never during a render.
  // eslint-disable-next-line react-hooks/refs
  const [writer] = useState(() =>
    createFieldVisibilityWriter({
      onPendingChange: (pending) => {
        fieldWrites.current = pending;
      },
      send: (change) =>
        putFieldVisibility(change.environmentUuid, {
          field: change.field,
          view_option: change.viewOption,
          ...(change.level > 0 ? { level: change.level } : {}),
        }),
      onSent: (change, answer) => {
        if (change.level === 0) return;
        const data = (answer as { data?: { fields_by_level?: unknown } } | null)?.data;
        const map = data?.fields_by_level;
        if (map && typeof map === "object" && !Array.isArray(map)) {
          const byLevel = map as Environment["fields_by_level"];
          setEnvironment((now) => (now && now.uuid === change.environmentUuid ? { ...now, fields_by_level: byLevel } : now));
        }
      },
      onFailed: (change) => {
        toast.error("você não tem permissão para alterar a visibilidade do campo");
        revert(change);
      },
    }),
  );
  useEffect(() => () => writer.dispose(), [writer]);

  const updateFieldVisibility = useCallback(
    (field: string, viewOption: ViewOption, level = 0) => {
      const now = current.current;
      if (!now) return;
      const previous = storedViewOption(now, field, level);
      commit(withViewOption(now, field, viewOption, level));
      writer.schedule({ environmentUuid: now.uuid, level, field, viewOption, previous });
    },
    [commit, writer],
  );

  const getLevelFieldVisibility = useCallback((field: string, level?: number) => levelViewOption(current.current, field, level), []);

  // The current environment's channel.
  const userId = user?.id;
  const navigateHome = useCallback(() => {
    if (companyUuid) navigate(`/c/${companyUuid}`);
  }, [companyUuid, navigate]);
  const isMember = !(
    hasMinRole(environment?.user_permission?.role_environment, ENVIRONMENT_ROLES.EDIT) ||
    companyRole.isOwner ||
    companyRole.isManager
  );
  const viewer = useMemo(
    () =>
      user
        ? {
            id: user.id,
            name: user.name,
            profile_photo_path: (user.profile_photo_path as string | null | undefined) ?? null,
            color: (user.color as string | null | undefined) ?? null,
            icon_color: (user.icon_color as string | null | undefined) ?? null,
            letter: user.name.trim().charAt(0).toUpperCase(),
          }
        : null,
    [user],
  );
  const environmentId = environment?.id;
  const handlers = useMemo(() => {
    const cards =
      viewer && environmentId !== undefined ? environmentCardEvents({ queryClient, viewer, isMember, environmentId }) : {};
    return {
      ...cards,
      "environment.permission.updated": (payload: PermissionPayload) => {
        if (payload?.environment_id === undefined || payload.environment_id === null) return;
        const id = Number(payload.environment_id);
        // the members lists key the environment by its id as text
        void queryClient.invalidateQueries({ queryKey: ["environment-members", String(id)] });
        void queryClient.invalidateQueries({ queryKey: ["chats"] });
        void queryClient.refetchQueries({ queryKey: ["folders"] });
        void queryClient.refetchQueries({ queryKey: ["environments"] });
        const now = current.current;
        if (!now || now.id !== id) return;
        if (payload.role_environment === null && Number(payload.user_id) === Number(userId)) {
          toast.error(i18n.t("no_permission_to_access_environment", "Sem permissão para acessar o ambiente"), {
            id: "no_permission_to_access_environment",
          });
          navigateHome();
        } else {
          void refreshEnvironment();
        }
      },
    };
  }, [viewer, environmentId, isMember, userId, navigateHome, refreshEnvironment]);
  useEnvironmentChannel(companyId, environmentId, handlers);

  const value = useMemo<EnvironmentContextValue>(
    () => ({
      environment,
      handleEnvironmentChange,
      isDirty,
      setIsDirty,
      setEnvironment,
      refreshEnvironment,
      isRouteEnvironmentResolving,
      updateFieldVisibility,
      getLevelFieldVisibility,
      isChatOpen,
      setChatOpen,
    }),
    [
      environment,
      handleEnvironmentChange,
      isDirty,
      setIsDirty,
      setEnvironment,
      refreshEnvironment,
      isRouteEnvironmentResolving,
      updateFieldVisibility,
      getLevelFieldVisibility,
      isChatOpen,
    ],
  );

  return <EnvironmentContext.Provider value={value}>{children}</EnvironmentContext.Provider>;
}
