import type { NavigateFunction } from "react-router";
import { toast } from "../core/ui";
import type { AutoAcceptedConnection } from "./onboarding-api";

// One per page load: the connection the service accepted while the workspace was saved.
let pending: AutoAcceptedConnection | null = null;

export function setPendingConnection(connection: AutoAcceptedConnection | null): void {
  pending = connection;
}

export const hasPendingConnection = (): boolean => pending !== null;

export function takePendingConnection(): AutoAcceptedConnection | null {
  const value = pending;
  pending = null;
  return value;
}

/**
 * Ends the onboarding in the chat of a connection the service accepted on the
 * way, with its toast; false (and nothing happens) without one.
 */
export function openPendingConnectionChat(navigate: NavigateFunction, companyUuid: string): boolean {
  const connection = takePendingConnection();
  if (!connection) return false;
  toast.success(`Conexão com ${connection.partner_enterprise.name} estabelecida`);
  navigate(`/c/${companyUuid}/chat/${encodeURIComponent(connection.chat_uuid)}/messages`, { replace: true });
  return true;
}
