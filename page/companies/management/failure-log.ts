import { apiErrorRequest, apiErrorStatus } from "../../core/api";

/**
 * What a log line may carry of a failed call: method, path, status and message.
 * The error object itself holds the request's headers (the bearer token among them).
 */
export function describeFailure(failure: unknown): { method?: string; path?: string; status?: number; message: string } {
  const request = apiErrorRequest(failure);
  if (request) return { ...request, status: apiErrorStatus(failure), message: (failure as Error).message };
  const status = typeof (failure as { status?: unknown })?.status === "number" ? (failure as { status: number }).status : undefined;
  return { status, message: failure instanceof Error ? failure.message : String(failure) };
}
