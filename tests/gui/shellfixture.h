#pragma once

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QTcpServer>
#include <memory>

#include "core/homefolder.h"
#include "data/messageservice.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "office/toperator.h"

// A loopback port that nothing listens on: connecting there is refused at once.
inline quint16 ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

// Stores the settings of a database server that refuses every connection in the home folder's
// "cfg.ini", as a workstation sees an office server that is down.
inline void SaveUnreachableServer() {
  TConfiger cfg;
  cfg.providerIdx = TConfiger::ServerProvider;
  cfg.mssqlServer = "127.0.0.1";
  cfg.mssqlPort = ClosedPort();
  cfg.mssqlDb = "wy";
  cfg.mssqlUser = "office";
  cfg.Save();
}

// A fresh home folder whose default local database is open, with the operator sa (password
// "sa-pw"), and scripted messages.
class TLocalHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrentOperator().Clear();
    m_layer = std::make_unique<TDataLayer>();
    TConfiger cfg;
    ASSERT_TRUE(cfg.ConnectDatabase(TheDatabase())) << m_msgs.LastText().toStdString();
    TOperator sa;
    sa.Load("sa");
    sa.SavePassword("sa-pw");
    m_msgs.Clear();
  }
  void TearDown() override {
    CurrentOperator().Clear();
    m_layer.reset();
  }

  THomeFolder m_home;
  TScriptedResponder m_msgs;
  std::unique_ptr<TDataLayer> m_layer;
};
