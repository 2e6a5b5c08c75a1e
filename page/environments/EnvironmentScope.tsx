import { useMemo, type ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { useEnterpriseContext } from "../companies";
import type { Environment } from "./environment";
import { EnvironmentContext, useEnvironmentContext, type EnvironmentContextValue } from "./environment-context";
import { getEnvironmentByUuid } from "./environments-api";
import { levelViewOption } from "./field-visibility";
import { useEnvironmentsQuery } from "./operations/environment-queries";

/** Which environment a thing shown outside its own board is judged by: the tab's one when it is among `ids`, else the first. */
export function scopedEnvironmentId(currentId: number | undefined, ids: readonly number[]): number | undefined {
  if (currentId !== undefined && ids.includes(currentId)) return currentId;
  return ids[0];
}

const noWrite = () => undefined;

/**
 * Lets what it holds see one of the caller's environments as the current one (a card shown on a
 * company-wide screen is judged by its own board's role). The tab's environment is kept when it is
 * among `environmentIds`; otherwise the first of them is read from the environments list, completed
 * by the environment's own read when the list row lacks the caller's role. Until that role is known
 * the scope holds no environment, so every right stays refused. The environment's settings are not
 * written from inside a scope: they belong to the screen of that environment.
 */
export function EnvironmentScope({ environmentIds, children }: { environmentIds: readonly number[]; children: ReactNode }) {
  const outer = useEnvironmentContext();
  const { enterprise } = useEnterpriseContext();
  const wanted = scopedEnvironmentId(outer.environment?.id, environmentIds);
  const keepOuter = wanted === undefined || wanted === outer.environment?.id;
  const list = useEnvironmentsQuery(enterprise?.id, { enabled: !keepOuter });
  const listed = keepOuter ? undefined : list.data?.find((environment) => environment.id === wanted);
  const needsRead = Boolean(listed && !listed.user_permission);
  const read = useQuery({
    queryKey: ["environment-scope", listed?.uuid],
    queryFn: () => getEnvironmentByUuid(String(listed?.uuid)),
    enabled: needsRead,
    staleTime: 60_000,
  });
  const environment = useMemo<Environment | null>(() => {
    if (!listed) return null;
    if (!needsRead) return listed;
    return read.data ? { ...listed, ...read.data } : null;
  }, [listed, needsRead, read.data]);

  const value = useMemo<EnvironmentContextValue>(
    () =>
      keepOuter
        ? outer
        : {
            ...outer,
            environment,
            updateFieldVisibility: noWrite,
            getLevelFieldVisibility: (field, level) => levelViewOption(environment, field, level),
            settingsReadOnly: true,
          },
    [keepOuter, outer, environment],
  );
  // one provider either way, so what it holds keeps its state when the scope's environment arrives
  return <EnvironmentContext.Provider value={value}>{children}</EnvironmentContext.Provider>;
}
