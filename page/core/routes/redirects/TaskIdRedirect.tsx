import { Navigate, useLocation, useParams } from "react-router";
import { taskIdTarget } from "../redirect-rules";

/** Beside the board: a task named in the path moves into the query. */
export default function TaskIdRedirect() {
  const { pathname, search } = useLocation();
  const { task_id: taskId } = useParams();
  const target = taskIdTarget(pathname, search, taskId);
  return target === null ? null : <Navigate to={target} replace />;
}
