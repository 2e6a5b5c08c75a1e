import type { AutoAcceptedConnection } from "./onboarding-api";

// One per page load: the connection the service accepted while the workspace was saved.
let pending: AutoAcceptedConnection | null = null;

export function setPendingConnection(connection: AutoAcceptedConnection | null): void {
  pending = connection;
}

export function takePendingConnection(): AutoAcceptedConnection | null {
  const value = pending;
  pending = null;
  return value;
}
