import { Suspense } from "react";
import { Navigate, Route, Routes } from "react-router";
import { AuthGate } from "../../auth/AuthGate";
import { EmailVerifiedGate } from "../../auth/EmailVerifiedGate";
import { OnboardingGate } from "../../auth/onboarding/OnboardingGate";
import { KanbanSkeleton } from "../../board/KanbanSkeleton";
import { useEnterpriseContext } from "../../companies/enterprise-context";
import { useEnterpriseRole } from "../../companies/role";
import { CompanyRouteLoader } from "../../companies/CompanyRouteLoader";
import { SettingsGuard } from "../../companies/SettingsGuard";
import { DashboardSkeleton } from "../../my-tasks/skeletons";
import { lazyPage, pendingPage } from "./lazy-page";
import { NotFound } from "./NotFound";
import { RouteSpinner } from "./RouteSpinner";
import { ChatPageSkeleton, NotesPageSkeleton, PageLoadingSkeleton } from "./skeletons";

const kanban = <KanbanSkeleton seedKey="kanban" />;

// Layouts and redirects load with the first route that needs them; the gates are part of the entry.
const SidebarLayout = lazyPage(() => import("../../layout/SidebarLayout"));
const taskIdRedirect = lazyPage(() => import("./redirects/TaskIdRedirect"));
const openPage = lazyPage(() => import("./OpenPage"));
const loginPage = lazyPage(() => import("../../auth/login/LoginPage"));
const authCallback = lazyPage(() => import("../../auth/google/AuthCallback"));
const homeLoadScreen = lazyPage(() => import("./HomeLoadScreen"));
const passwordRedirect = lazyPage(() => import("./redirects/PasswordRedirect"));
const languageRedirect = lazyPage(() => import("./redirects/LanguageRedirect"));
const profileEnterpriseRedirect = lazyPage(() => import("./redirects/ProfileEnterpriseRedirect"));
const signUpPage = lazyPage(() => import("../../auth/signup/SignUpPage"));
const inviteSignUpPage = lazyPage(() => import("../../auth/signup/InviteSignUpPage"));
const inviteAcceptPage = lazyPage(() => import("../../auth/invitations/InviteAcceptPage"));
const affiliateInvitePage = lazyPage(() => import("../../auth/invitations/AffiliateInvitePage"));
const verifyEmailPage = lazyPage(() => import("../../auth/verification/VerifyEmailPage"));
const emailVerifiedPage = lazyPage(() => import("../../auth/verification/EmailVerifiedPage"));
const onboardingLayout = lazyPage(() => import("../../auth/onboarding/OnboardingLayout"));
const welcomeStep = lazyPage(() => import("../../auth/onboarding/steps/WelcomeStep"));
const usageTypeStep = lazyPage(() => import("../../auth/onboarding/steps/UsageTypeStep"));
const enterpriseStep = lazyPage(() => import("../../auth/onboarding/steps/EnterpriseStep"));
const inviteStep = lazyPage(() => import("../../auth/onboarding/steps/InviteStep"));
const environmentStep = lazyPage(() => import("../../auth/onboarding/steps/EnvironmentStep"));
const tipsStep = lazyPage(() => import("../../auth/onboarding/steps/TipsStep"));
const forgotPasswordPage = lazyPage(() => import("../../auth/recovery/ForgotPasswordPage"));
const resetPasswordPage = lazyPage(() => import("../../auth/recovery/ResetPasswordPage"));
const recoverAccountPage = lazyPage(() => import("../../auth/recovery/RecoverAccountPage"));

function boardWithTaskRedirect() {
  return (
    <>
      {pendingPage("EnvironmentKanabaView", kanban)}
      {taskIdRedirect}
    </>
  );
}

/** Every address the page answers, behind its gates, each page loaded on its first visit. */
export function AppRoutes() {
  const { enterprise } = useEnterpriseContext();
  const { isOwner } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);

  return (
    <Suspense fallback={<RouteSpinner />}>
      <Routes>
        {/* Staff area */}
        <Route path="/admin/login" element={pendingPage("AdminLoginPage")} />
        <Route path="/admin" element={pendingPage("AdminGuard")}>
          <Route element={pendingPage("AdminLayout")}>
            <Route index element={<Navigate to="/admin/dashboard" replace />} />
            <Route path="dashboard" element={pendingPage("DashboardPage")} />
            <Route path="clientes" element={<Navigate to="/admin/clientes/todos" replace />} />
            <Route path="clientes/:status" element={pendingPage("ClientsListPage")} />
            <Route path="espacos" element={pendingPage("WorkspacesListPage")} />
            <Route path="espacos/:uuid" element={pendingPage("WorkspaceDetailPage")} />
            <Route path="releases" element={pendingPage("ReleasesListPage")} />
            <Route path="models">
              <Route index element={<Navigate to="/admin/models/categories" replace />} />
              <Route path="categories" element={pendingPage("ModelsCategoriesPage")} />
              <Route path="catalog">
                <Route index element={pendingPage("ModelsCatalogPage")} />
                <Route path=":model_id" element={pendingPage("ModelDetailPage")} />
              </Route>
            </Route>
          </Route>
        </Route>

        {/* Public pages */}
        {/* The desktop window opens the embedded page at its file name. */}
        <Route path="/index.html" element={<Navigate to="/" replace />} />
        <Route path="/open" element={openPage} />
        <Route path="/invite/:uuid" element={inviteAcceptPage} />
        <Route path="/invite-ref/:code" element={affiliateInvitePage} />
        <Route path="/login" element={loginPage} />
        <Route path="/login/:enterprise_uuid" element={loginPage} />
        <Route path="/recover-account/:uuid/:token" element={recoverAccountPage} />
        <Route path="/sign-up" element={signUpPage} />
        <Route path="/sign-up/invite/:uuid" element={inviteSignUpPage} />
        <Route path="/forgot-password" element={forgotPasswordPage} />
        <Route path="/reset-password" element={resetPasswordPage} />
        <Route path="/form/success" element={pendingPage("FormSuccessPage")} />
        <Route path="/email-verified" element={emailVerifiedPage} />
        <Route path="/auth/callback" element={authCallback} />

        <Route element={<AuthGate />}>
          {/* Sign-in gate only */}
          <Route path="/onboarding" element={onboardingLayout}>
            <Route path="welcome" element={welcomeStep} />
            <Route path="usage-type" element={usageTypeStep} />
            <Route path="enterprise" element={enterpriseStep} />
            <Route path="invite" element={inviteStep} />
            <Route path="environment" element={environmentStep} />
            <Route path="tips" element={tipsStep} />
          </Route>
          <Route path="/verify-email" element={verifyEmailPage} />

          <Route element={<EmailVerifiedGate />}>
            <Route element={<OnboardingGate />}>
              <Route path="/" element={homeLoadScreen} />
              <Route path="/c" element={homeLoadScreen} />

              <Route element={pendingPage("ManageEnterprisesLayout")}>
                <Route path="/manage-enterprises" element={pendingPage("ManageEnterprises")} />
                <Route path="/manage-enterprises/recover/:uuid" element={pendingPage("RestoreEnterprisePage")} />
                <Route path="/connection-invite/:uuid" element={pendingPage("AcceptConnectionInvitePage")} />
              </Route>

              <Route element={SidebarLayout}>
                <Route path="/c/:enterprise_id" element={<CompanyRouteLoader />}>
                  <Route index element={pendingPage("dashboard", <DashboardSkeleton />)} />
                  <Route path="models" element={pendingPage("modalTemplate")} />
                  <Route path="models/:model_id" element={pendingPage("modalTemplateId")} />
                  <Route path="my-tasks">
                    <Route index element={<Navigate to="list" replace />} />
                    <Route path="list" element={pendingPage("MyTasksEnvironmentViewList")} />
                    <Route path="calendar" element={pendingPage("MyTasksEnvironmentViewCalendar")} />
                    <Route path="recurring" element={pendingPage("MyTasksRecurringView")} />
                  </Route>
                  <Route path="notes" element={pendingPage("NotePage", <NotesPageSkeleton />)} />
                  <Route path="chat">
                    <Route index element={pendingPage("ChatPage", <ChatPageSkeleton />)} />
                    <Route path="scheduled" element={pendingPage("ChatPage", <ChatPageSkeleton />)}>
                      <Route index element={pendingPage("ChatScheduled")} />
                    </Route>
                    <Route path="directories" element={pendingPage("ChatDirectoriesPage")}>
                      <Route index element={<Navigate to="people" replace />} />
                      <Route path="people" element={pendingPage("DirectoryList:people")} />
                      <Route path="environments" element={pendingPage("DirectoryList:environments")} />
                      <Route path="channels" element={pendingPage("DirectoryList:channels")} />
                      <Route path="connections" element={pendingPage("DirectoryList:connections")} />
                    </Route>
                    <Route path=":chat_id" element={pendingPage("ChatPage", <ChatPageSkeleton />)}>
                      <Route index element={<Navigate to="messages" replace />} />
                      <Route path="messages" element={pendingPage("ChatMessages")} />
                      <Route path="files" element={pendingPage("ChatFiles")} />
                      <Route path="scheduled" element={pendingPage("ChatScheduled")} />
                      <Route path="search" element={pendingPage("searchMessage")} />
                    </Route>
                  </Route>
                  <Route path="environments" element={pendingPage("settings")} />
                  <Route
                    path="help"
                    element={<div className="enterprise-profile-shell flex h-full flex-col overflow-y-auto bg-white">{pendingPage("HelpPage")}</div>}
                  />
                  <Route path="whatsapp/:contactId?" element={pendingPage("WhatsAppWebPage")} />
                  <Route path="notification" element={pendingPage("NotificationsPage")} />
                  <Route path="profile/affiliates" element={<Navigate to="../profile-user?tab=affiliates" relative="path" replace />} />
                  <Route path="profile/profile-user" element={pendingPage("profile")} />
                  <Route path="profile/password" element={passwordRedirect} />
                  <Route path="uploads" element={pendingPage("UploadsPage")} />
                  <Route path="language" element={languageRedirect} />
                  <Route path="f/:folder_id" element={pendingPage("folderPage")} />
                  <Route path="e/:environment_id/k" element={boardWithTaskRedirect()} />
                  <Route path="e/:environment_id/calendar" element={pendingPage("EnvironmentViewCalendar", <PageLoadingSkeleton />)} />
                  <Route path="e/:environment_id/graphics" element={pendingPage("EnvironmentViewGraphic", <DashboardSkeleton />)} />
                  <Route path="e/:environment_id/list" element={pendingPage("EnvironmentViewList", <PageLoadingSkeleton />)} />
                  <Route path="e/:environment_id/whatsapp/:contactId?" element={pendingPage("WhatsAppWebPage")} />
                  <Route path="e/:environment_id/t/:task_id/k" element={boardWithTaskRedirect()} />
                  <Route path="e/:environment_id/t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
                  <Route path="t/:task_id/k" element={boardWithTaskRedirect()} />
                  <Route path="t/:task_id/card" element={pendingPage("TaskDetailsPageLayout")} />
                  <Route path="grid" element={pendingPage("data-grid")} />

                  {/* Company settings area */}
                  <Route element={<SettingsGuard />}>
                    <Route path="trash" element={pendingPage("Trash")} />
                    <Route path="settings" element={pendingPage("profile-enterprise")}>
                      <Route index element={<Navigate to="information" replace />} />
                      <Route path="information" element={pendingPage("EnterpriseInformation")} />
                      {isOwner && <Route path="workspace" element={pendingPage("WorkspaceSettingsPage")} />}
                      <Route path="members" element={pendingPage("members")} />
                      <Route path="forms" element={pendingPage("forms-view-enterprise")} />
                      <Route path="imports" element={pendingPage("importsPage")} />
                      <Route path="exports" element={pendingPage("ExportsPage")} />
                      <Route path="vorn-connect" element={pendingPage("VornConnectPage")} />
                      <Route path="vorn-connect/:connectionUuid" element={pendingPage("VornConnectDetailPage")} />
                      <Route path="whatsapp" element={pendingPage("WhatsAppPage")} />
                      <Route path="webhooks" element={pendingPage("WebhooksPage")} />
                      {isOwner && <Route path="danger-zone" element={pendingPage("DangerZonePage")} />}
                    </Route>
                    <Route path="profile/profile-enterprise/*" element={profileEnterpriseRedirect} />
                    <Route path="profile/automation" element={pendingPage("automation")} />
                    <Route path="member/:user_id" element={pendingPage("UserProfilePage")} />
                  </Route>
                </Route>
              </Route>
            </Route>
          </Route>
        </Route>

        <Route path="*" element={<NotFound />} />
      </Routes>
    </Suspense>
  );
}
