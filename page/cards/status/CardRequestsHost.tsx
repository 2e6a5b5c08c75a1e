import { DueDateRequestsHost } from "../due-dates/due-date-requests";
import { StatusRequestsHost } from "./status-requests";

/** The page's questions for status and due-date changes asked outside a control. */
export function CardRequestsHost() {
  return (
    <>
      <StatusRequestsHost />
      <DueDateRequestsHost />
    </>
  );
}
