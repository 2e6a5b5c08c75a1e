import { DueDateRequestsHost } from "./due-date-requests";
import { StatusRequestsHost } from "../status/status-requests";

/** The page's questions for status and due-date changes asked outside a control. */
export function CardRequestsHost() {
  return (
    <>
      <StatusRequestsHost />
      <DueDateRequestsHost />
    </>
  );
}
