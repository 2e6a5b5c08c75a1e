import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { useEnvironmentChannel } from "../../core/push";

/**
 * While an environment's chat is shown, a change of the environment's
 * sharing pushed by the service makes its member list read again.
 */
export function useEnvironmentMembersSync(companyId: number | null | undefined, environmentId: number | null | undefined): void {
  const client = useQueryClient();
  const handlers = useMemo(() => {
    const reread = () => void client.invalidateQueries({ queryKey: ["environment-members", String(environmentId ?? "")] });
    return { "environment.permission.updated": reread, ".environment.permission.updated": reread };
  }, [client, environmentId]);
  useEnvironmentChannel(companyId ?? null, environmentId ?? null, handlers);
}
