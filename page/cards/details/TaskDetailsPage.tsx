// The details as a page of their own (the "full" layout), with a provider of
// their own so the card here is not the one of the floating frames.
import { apiErrorStatus } from "../../core/api";
import { useEffect } from "react";
import { useLocation, useNavigate, useParams } from "react-router";
import { MainContentLayout } from "../../layout";
import { i18n } from "../../core/translations/translations";
import { Button, Empty, EmptyContent, EmptyHeader, EmptyTitle, TooltipProvider } from "../../core/ui";
import { routeScope } from "../../environments";
import { cardStore } from "../page-cards";
import { cardEnvironmentOf, TaskDetailsProvider } from "./TaskDetailsProvider";
import { useTaskDetails } from "../task-context/task-details-context";
import { TaskDetailsView } from "./TaskDetailsView";
import { fullPagePath } from "./task-paths";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/** A card the service refuses (not there, or not for this person): said in place of the frame, which has nothing to show. */
function RefusedCard({ status }: { status: 403 | 404 }) {
  const { closeTask } = useTaskDetails();
  return (
    <Empty data-slot="task-details-refused" className="h-full">
      <EmptyHeader>
        <EmptyTitle>{status === 403 ? t("no_access_to_task", "Você não tem acesso a esta tarefa.") : t("task_not_found", "Tarefa não encontrada.")}</EmptyTitle>
      </EmptyHeader>
      <EmptyContent>
        <Button type="button" variant="outline" onClick={closeTask}>
          {t("close_text", "Fechar")}
        </Button>
      </EmptyContent>
    </Empty>
  );
}

function FullPageCard() {
  const { task_id: taskId } = useParams();
  const { pathname, state } = useLocation();
  const navigate = useNavigate();
  const { loadTask, setReadOnly } = useTaskDetails();
  const routeState = (state ?? {}) as { taskReturnPath?: unknown; readOnly?: unknown };
  const query = cardStore.useCardDataV2(taskId);

  useEffect(() => {
    if (!taskId) return;
    loadTask(taskId);
    if (routeState.readOnly === true) setReadOnly(true);
  }, [taskId, loadTask, setReadOnly, routeState.readOnly]);

  // A card reached without its environment moves under it, so the frame shows that environment.
  const scope = routeScope(pathname);
  const environmentUuid = cardEnvironmentOf(query.data)?.uuid;
  useEffect(() => {
    if (!taskId || scope.environmentUuid || typeof routeState.taskReturnPath === "string" || !scope.companyUuid) return;
    if (typeof environmentUuid !== "string" || environmentUuid === "") return;
    navigate(fullPagePath(scope.companyUuid, taskId, environmentUuid), { replace: true, state });
  }, [taskId, scope.environmentUuid, scope.companyUuid, routeState.taskReturnPath, environmentUuid, navigate, state]);

  const refusal = query.data === undefined && query.isError ? apiErrorStatus(query.error) : undefined;
  return (
    <div data-slot="task-details-page" className="h-full min-h-0">
      {refusal === 403 || refusal === 404 ? <RefusedCard status={refusal} /> : <TaskDetailsView />}
    </div>
  );
}

export default function TaskDetailsPage() {
  return (
    <MainContentLayout hideSearch disablePaddingX contentClassName="p-0">
      <TaskDetailsProvider>
        <TooltipProvider delayDuration={200}>
          <FullPageCard />
        </TooltipProvider>
      </TaskDetailsProvider>
    </MainContentLayout>
  );
}
